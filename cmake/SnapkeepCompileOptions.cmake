# The compiler and linker flags of every target this project builds: its libraries, programs,
# tests and benchmarks. Qt's and GoogleTest's headers come in as system includes, so their
# warnings stay theirs.

option(SNAPKEEP_WERROR "Treat the compiler's warnings on our own code as errors" ON)
option(SNAPKEEP_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SNAPKEEP_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)

if(SNAPKEEP_SANITIZE AND SNAPKEEP_SANITIZE_THREAD)
  message(FATAL_ERROR "SNAPKEEP_SANITIZE and SNAPKEEP_SANITIZE_THREAD cannot be combined in one build")
endif()

add_compile_options(-Wall -Wextra)
# The optimised build with debug information keeps line tables only (-g1): backtraces, debuggers
# and sanitizer reports still name file and line, and the build takes a quarter less time than
# with full debug information. A Debug build keeps everything for stepping through variables.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
if(SNAPKEEP_WERROR)
  add_compile_options(-Werror)
endif()
# gcc 12 at -O2 reports a bogus -Warray-bounds inside its own inlined std::string copy whenever a
# temporary string is extended (std::string(n, 'x') + "tail"): a known false positive of gcc 12's
# libstdc++ that ordinary string code cannot avoid.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-array-bounds)
endif()

if(SNAPKEEP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(SNAPKEEP_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Linking dozens of programs with debug information against Qt is much of a build; mold (or else
# gold) does it several times faster than the default linker.
find_program(SNAPKEEP_MOLD mold)
if(SNAPKEEP_MOLD)
  add_link_options(-fuse-ld=mold)
else()
  add_link_options(-fuse-ld=gold)
endif()

# snapkeep_test_program_options(target): the test programs' own code is compiled at -O1 in the
# optimised builds: it halves their compile time, the bulk of the build, while the code under test
# keeps the build's own flags.
function(snapkeep_test_program_options target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
endfunction()

# snapkeep_unity_build(target...): the target's sources are compiled eight at a time as one unit.
# Qt's, GoogleTest's and the standard library's templates are then instantiated and compiled once
# per eight files instead of once per file, which takes much of the compile time of the windowed
# code and of the tests away. Names at file scope must therefore be unique within a target.
# SNAPKEEP_UNITY_BUILD=OFF compiles every file alone, as the check that each still includes what
# it uses.
option(SNAPKEEP_UNITY_BUILD "Compile the libraries and the tests eight files at a time" ON)
function(snapkeep_unity_build)
  if(SNAPKEEP_UNITY_BUILD)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
