# The tools and flags of every build here. The builds themselves (Release, the AddressSanitizer
# and the ThreadSanitizer checking builds: compiler, optimisation, options) are the presets in
# CMakePresets.json; this file adds what they share and what the options turn on. Each tool is
# used when it is there and left out when it is not.

# ccache, when installed: a rebuild of unchanged code costs nothing.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# lld for the executables (tests, tools, benchmarks), when the compiler can use it: each links
# JUCE, and lld does it in a fraction of the GNU linker's time. The bundle keeps the default linker.
include(CheckLinkerFlag)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT WIN32)
    check_linker_flag(CXX -fuse-ld=lld JOSTREL_HAVE_LLD)
    if(JOSTREL_HAVE_LLD)
        add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-fuse-ld=lld>)
    endif()
endif()

# The product's own targets compile as unity builds: each batch of sources is one translation
# unit, so JUCE's and GoogleTest's headers are parsed once a batch instead of once a file. Every
# source file must therefore stand beside any other of its target: helpers in an anonymous
# namespace need names of their own. Targets that compile JUCE's modules turn it off
# (jostrel_no_unity); those modules are one large translation unit each already.
option(JOSTREL_UNITY "Compile the product's own code in batches (unity build)" ON)
set(JOSTREL_UNITY_BATCH 8 CACHE STRING "Sources in one unity batch (0: the whole target)")
set(CMAKE_UNITY_BUILD ${JOSTREL_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${JOSTREL_UNITY_BATCH})

function(jostrel_no_unity)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD OFF)
endfunction()

# Sources that must stay a translation unit of their own: those that include X11's headers (whose
# macros None, Bool and KeyPress break JUCE's headers after them), reach JUCE's internals or
# replace the allocator. Call it in the directory that adds them to their target.
function(jostrel_own_unit)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The tests' own code needs no more optimisation than its build's quickest to compile: the code
# under test (the layers, JUCE) keeps the build's flags, the test programs get these after them.
set(JOSTREL_TEST_CODE_FLAGS "" CACHE STRING "Compiler flags of the test programs' own code")
separate_arguments(jostrel_test_code_flags UNIX_COMMAND "${JOSTREL_TEST_CODE_FLAGS}")

# The checking builds.
set(JOSTREL_SANITIZE "" CACHE STRING "Sanitizer for a checking build: address or thread")
option(JOSTREL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(JOSTREL_SANITIZE STREQUAL "address")
    # JUCE's FLAC decoder shifts negative values left, which is well defined on every compiler
    # we use; every other undefined behaviour stops the run.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=shift-base -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(JOSTREL_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT JOSTREL_SANITIZE STREQUAL "")
    message(FATAL_ERROR "JOSTREL_SANITIZE must be empty, address or thread")
endif()
