# JUCE is compiled here once for everything built: the plug-in, the tests, the benchmarks, the fuzz
# targets and the host tool. The product's own layers compile against its headers and settings and
# link it, so every binary carries one copy of JUCE built one way. jostrel_juce_common holds every
# module but juce_audio_processors, which the plug-in (jostrel_juce) and the host tool
# (jostrel_host_juce, which hosts VST 3) compile each with their own settings on top of it.

# The settings JUCE is built with; whatever includes its headers sees the same ones.
set(jostrel_juce_settings
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_MP3AUDIOFORMAT=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=0)

# A static library of JUCE code: whatever links it gets the module headers and the modules' own
# definitions (JUCE_MODULE_AVAILABLE_..., the global settings flag) and its settings, without the
# module sources that linking JUCE's module targets would compile again.
function(jostrel_juce_library target)
    add_library(${target} STATIC)
    target_link_libraries(${target} PRIVATE jostrel_codecs juce::juce_recommended_config_flags)
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} INTERFACE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    # Only the plug-in's factory leaves the bundle.
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
                                               VISIBILITY_INLINES_HIDDEN ON)
    jostrel_no_unity(${target})
endfunction()

jostrel_juce_library(jostrel_juce_common)
target_link_libraries(jostrel_juce_common PRIVATE juce::juce_gui_extra juce::juce_audio_formats)
target_compile_definitions(jostrel_juce_common PRIVATE ${jostrel_juce_settings})

# jostrel_add_juce_processors (target definition...): juce_audio_processors with the given
# settings on top of jostrel_juce_common.
function(jostrel_add_juce_processors target)
    jostrel_juce_library(${target})
    get_target_property(sources juce_audio_processors INTERFACE_SOURCES)
    target_sources(${target} PRIVATE ${sources})
    target_link_libraries(${target} PRIVATE juce::juce_vst3_headers juce::juce_lilv_headers juce::juce_ara_headers
                                    PUBLIC jostrel_juce_common)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:juce_audio_processors,INTERFACE_COMPILE_DEFINITIONS>
                                                 ${ARGN})
endfunction()

jostrel_add_juce_processors(jostrel_juce JUCE_VST3_CAN_REPLACE_VST2=0)

# jostrel_add_vst3_effect (target <juce_add_plugin's names, codes and version>): a VST 3 effect
# that takes MIDI, as juce_add_plugin makes it: <target> is its shared code, which links the
# plug-in's JUCE through the code it is given, and <target>_VST3 the bundle. Both compile JUCE's
# plug-in client modules.
function(jostrel_add_vst3_effect target)
    juce_add_plugin(${target}
        ${ARGN}
        FORMATS VST3
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT FALSE
        IS_MIDI_EFFECT FALSE
        VST3_CATEGORIES Fx
        COPY_PLUGIN_AFTER_BUILD FALSE)
    jostrel_no_unity(${target} ${target}_VST3)

    # Checking builds: the sanitizer and coverage runtimes come from the process that loads the
    # bundle, so the module may leave those symbols undefined.
    if(NOT JOSTREL_SANITIZE STREQUAL "" OR JOSTREL_FUZZ)
        target_link_options(${target}_VST3 PRIVATE "-Wl,-z,undefs")
    endif()
endfunction()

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
# JUCE's optimisation settings reach the code of the product and of its tools, not that of the
# tests (JOSTREL_TEST_CODE_FLAGS).
function(jostrel_add_layer target)
    add_library(${target} STATIC)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_link_libraries(${target} PUBLIC jostrel_code_flags ${ARGN} PRIVATE juce::juce_recommended_config_flags)
endfunction()
