# Compiler settings shared by every target of the project.
add_library(cyr_flags INTERFACE)
target_compile_options(cyr_flags INTERFACE -Wall -Wextra -Werror -finput-charset=UTF-8)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Russian literals are turned into 8-bit bytes at compile time; the execution
  # character set stays UTF-8 so that the converters see the literal as written.
  target_compile_options(cyr_flags INTERFACE -fexec-charset=UTF-8)
endif()

set(CYR_SANITIZE "" CACHE STRING "Sanitizers for every target, e.g. address,undefined")
if(CYR_SANITIZE)
  target_compile_options(cyr_flags INTERFACE -fsanitize=${CYR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(cyr_flags INTERFACE -fsanitize=${CYR_SANITIZE})
endif()

# The fuzz build gives libFuzzer the coverage of every library, not only of
# the fuzz programs, which alone link libFuzzer itself.
if(CYR_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  target_compile_options(cyr_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

# The command as Debian hardens its programs: fortified string and memory
# calls (which need optimisation), a stack protector, read-only relocations
# bound at start, and a position-independent executable. Not for the sanitizer
# and fuzz builds, nor for the Windows and WebAssembly ones.
if(NOT CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN AND NOT CYR_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(cyr_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
                         -fstack-protector-strong -fPIE)
  target_link_options(cyr_flags INTERFACE -pie -Wl,-z,relro -Wl,-z,now)
endif()
