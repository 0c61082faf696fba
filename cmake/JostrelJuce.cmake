# JUCE's modules, compiled once into jostrel_juce for everything built here: the plug-in, the
# tests, the benchmarks and the fuzz targets. The product's own layers compile against its headers
# and settings and link it, so every binary carries one copy of JUCE built one way.
add_library(jostrel_juce STATIC)

target_link_libraries(jostrel_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_audio_basics
        juce::juce_audio_formats
        juce::juce_audio_processors
        jostrel_codecs
    PUBLIC
        juce::juce_recommended_config_flags)

# The settings JUCE is built with; whatever includes its headers must see the same ones.
target_compile_definitions(jostrel_juce PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=0)

# The module headers and the modules' own definitions (JUCE_MODULE_AVAILABLE_..., the global
# settings flag) for the layers above, without the module sources that linking them would compile.
target_include_directories(jostrel_juce INTERFACE $<TARGET_PROPERTY:jostrel_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(jostrel_juce INTERFACE $<TARGET_PROPERTY:jostrel_juce,COMPILE_DEFINITIONS>)

# Only the plug-in's factory leaves the bundle.
set_target_properties(jostrel_juce PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
                                              VISIBILITY_INLINES_HIDDEN ON)

# Flags for the product's own code: JUCE's warning set. BaseProcessor::getParameter (id) hides
# JUCE's deprecated getParameter (index) on purpose.
# The exception comes after JUCE's set on the command line, so it is a library of its own.
add_library(jostrel_warning_exceptions INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(jostrel_warning_exceptions INTERFACE -Wno-overloaded-virtual)
endif()
add_library(jostrel_code_flags INTERFACE)
target_link_libraries(jostrel_code_flags INTERFACE juce::juce_recommended_warning_flags jostrel_warning_exceptions)
target_include_directories(jostrel_code_flags INTERFACE ${PROJECT_SOURCE_DIR})

# A static library of the product's own code: one layer, linking only the layers below it.
function(jostrel_add_layer target)
    add_library(${target} STATIC)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${target} PUBLIC jostrel_code_flags ${ARGN})
endfunction()
