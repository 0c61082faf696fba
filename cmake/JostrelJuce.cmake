# jostrel_add_juce (target MODULES module... DEFINITIONS definition...) compiles the given JUCE
# modules once into a static library with the given settings; whatever links it compiles against
# the module headers with the same settings, without compiling the modules again.
function(jostrel_add_juce target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MODULES;DEFINITIONS")
    add_library(${target} STATIC)
    list(TRANSFORM arg_MODULES PREPEND juce:: OUTPUT_VARIABLE modules)
    target_link_libraries(${target}
        PRIVATE ${modules} jostrel_codecs
        PUBLIC juce::juce_recommended_config_flags)
    # The settings JUCE is built with; whatever includes its headers must see the same ones.
    target_compile_definitions(${target} PUBLIC ${arg_DEFINITIONS})
    # The module headers and the modules' own definitions (JUCE_MODULE_AVAILABLE_..., the global
    # settings flag) for the targets above, without the module sources that linking them would
    # compile.
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    jostrel_no_unity(${target})
endfunction()

# JUCE's modules, compiled once into jostrel_juce for everything built here: the plug-in, the
# tests, the benchmarks and the fuzz targets. The product's own layers compile against its headers
# and settings and link it, so every binary carries one copy of JUCE built one way.
jostrel_add_juce(jostrel_juce
    MODULES
        juce_core
        juce_events
        juce_data_structures
        juce_graphics
        juce_gui_basics
        juce_audio_basics
        juce_audio_formats
        juce_audio_processors
    DEFINITIONS
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_USE_MP3AUDIOFORMAT=1
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=0)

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
