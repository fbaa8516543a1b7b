# Compiler flags, the compiler cache and the precompiled headers.

set(VELMORA_MODE dev CACHE STRING "dev, check, fuzz or play")
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# The sanitizer build links the game's libraries as shared objects: statically, each of sixty test programs
# would carry its own copy of the whole instrumented client, some 300 MB apiece.
if(VELMORA_MODE STREQUAL "check")
  set(VELMORA_SHARED_LIBRARIES ON)
  set(position_flag -fPIC)
  # The libraries that the web engine loads are to run their own copy of the shared pointer's count.
  add_link_options(-Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/sanitized_exports.map)
else()
  set(VELMORA_SHARED_LIBRARIES OFF)
  set(position_flag -fPIE)
endif()

# Battles must give the same bits everywhere, hence no fused multiply-add.
set(language_flags -std=c++20 -ffp-contract=off ${position_flag} -pthread)
if(VELMORA_MODE STREQUAL "play")
  list(APPEND language_flags -DNDEBUG)
  set(quick_level -O1)
  set(hot_level -O2)
else()
  list(APPEND language_flags -D_GLIBCXX_ASSERTIONS -g1)
  set(quick_level -O0)
  set(hot_level -O0)
  add_compile_options(-Werror)
endif()
# The battle engine's many small functions call each other across files; thin link-time optimisation inlines
# them, which makes battles about a tenth faster. Its cache keeps relinking quick.
if(VELMORA_MODE STREQUAL "play" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(VELMORA_LINK_TIME_OPTIMISATION ON)
  add_link_options(-flto=thin -Wl,--plugin-opt=cache-dir=${PROJECT_BINARY_DIR}/lto-cache)
endif()
# Under the sanitizers the hot code at -O0 (values, drawing and battles, which every test logs in, draws and
# fights through) took most of the tests' time. At -O1, with the frame pointers kept, reports still show every
# frame.
if(VELMORA_MODE STREQUAL "check")
  set(hot_level -O1)
endif()
if(VELMORA_MODE MATCHES "^(check|fuzz)$")
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
  list(APPEND language_flags ${sanitizers} -fno-omit-frame-pointer)
  add_link_options(${sanitizers})
endif()
# The fuzzers learn from the coverage of everything that they reach, not only of their own file.
if(VELMORA_MODE STREQUAL "fuzz")
  list(APPEND language_flags -fsanitize=fuzzer-no-link)
  set(quick_level -O1)
  set(hot_level -O1)
endif()

add_compile_options(${language_flags} -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
                    -Wno-sign-compare -ffunction-sections -fdata-sections)
# Clang 19 reports the deprecated helpers that libstdc++ 12 itself uses in stable_sort.
add_compile_options(-Wno-deprecated-declarations)
add_link_options(-pthread -Wl,--gc-sections)

find_program(MOLD mold)
if(MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Paths are made relative to the checkout, so that every checkout shares one cache. The cache reads a file's
# headers once it has compiled, and keeps nothing of a file whose headers changed meanwhile (as a checkout or a
# merge rewrites them): it would file the object of the old headers under the new, for every checkout to link.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_DEPEND=1 CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()

if(sanitizers)
  add_library(sanitizer_settings OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_settings.cpp)
  link_libraries($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<TARGET_OBJECTS:sanitizer_settings>>)
endif()

set(standard_headers algorithm array cmath cstdint cstring deque functional map memory optional set span
    stdexcept string string_view unordered_map unordered_set utility variant vector)
set(test_headers ${standard_headers} gtest/gtest.h gmock/gmock.h)

# Without a compiler cache, as in a cold build from a fresh clone, each large library also precompiles the few
# headers of our own from which most of its files' includes follow: parsing those again for every file took a
# third of such a build. A cache does better without them. They name the checkout, so checkouts could no longer
# share the cache, and a change to any one of them would miss every file of the library.
if(CCACHE AND NOT DEFINED ENV{CCACHE_DISABLE})
  set(own_headers_default OFF)
else()
  set(own_headers_default ON)
endif()
option(VELMORA_PRECOMPILE_OWN_HEADERS "Precompile our own most included headers too" ${own_headers_default})
set(battle_headers ${standard_headers})
set(sandbox_headers ${standard_headers})
set(client_headers ${standard_headers})
set(client_test_headers ${test_headers})
if(VELMORA_PRECOMPILE_OWN_HEADERS)
  list(APPEND battle_headers battle/scripts/common/common.h)
  list(APPEND sandbox_headers sandbox/economy.h sandbox/registry.h sandbox/units.h)
  set(client_own base/game_timer.h base/logger.h base/property.h clip/gui/gui_animation.h
      features/battles/model/multi_battle_result.h features/heroes/model/player_hero_entry.h
      game/assets/asset_storage.h game/core/game_core.h game/data/data_storage.h game/data/item_storages.h
      game/data/mechanic_storage.h game/player/game_model.h game/player/user_info.h
      game/server/account/session_data.h game/server/cost_command.h game/tutorial/actions.h
      game/ui/navigation/key_navigator.h game/ui/popups/clip_based_popup.h game/ui/tooltips/tooltip.h
      game/ui/widgets/scrolled_list.h)
  list(APPEND client_headers ${client_own})
  list(APPEND client_test_headers ${client_own} support/client/gallery.h)
endif()

# Gives a target its optimisation level and a precompiled header of one of the sets above. CMake's own
# precompiled headers name the checkout's path and so defeat the cache; those of system headers alone are the
# same bytes in every checkout. Sets of the same headers share one.
function(velmora_compile_as target level headers)
  target_compile_options(${target} PRIVATE ${level})
  foreach(same test standard)
    if("${${headers}_headers}" STREQUAL "${${same}_headers}")
      set(headers ${same})
    endif()
  endforeach()
  set(name pch_${headers}${level})
  if(NOT headers MATCHES "^(standard|test)$")
    get_directory_property(folders DIRECTORY ${PROJECT_SOURCE_DIR} INCLUDE_DIRECTORIES)
    list(TRANSFORM folders PREPEND "-I")
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND VELMORA_PRECOMPILE_OWN_HEADERS)
    velmora_gcc_pch(${target} ${name} "${level}" "${folders}" ${${headers}_headers})
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  set(pch ${PROJECT_BINARY_DIR}/${name}.pch)
  if(NOT TARGET ${name})
    list(TRANSFORM ${headers}_headers PREPEND "--include=" OUTPUT_VARIABLE includes)
    add_custom_command(OUTPUT ${pch} DEPFILE ${pch}.d WORKING_DIRECTORY / COMMENT "Precompiling ${name}"
      COMMAND ${CMAKE_CXX_COMPILER} ${language_flags} ${level} ${folders} ${includes} -fpch-instantiate-templates
              -Xclang -fno-pch-timestamp -MD -MF ${pch}.d -x c++-header /usr/include/features.h -o ${pch})
    add_custom_target(${name} DEPENDS ${pch})
  endif()
  add_dependencies(${target} ${name})
  target_compile_options(${target} PRIVATE "SHELL:-Xclang -include-pch -Xclang ${name}.pch")
  get_target_property(sources ${target} SOURCES)
  set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS ${pch})
endfunction()

# GCC finds a precompiled header beside the header that a file includes first. Its precompiled headers name the
# checkout even when they hold only system headers, so it has them on the same terms as our own headers.
function(velmora_gcc_pch target name level folders)
  set(header ${PROJECT_BINARY_DIR}/${name}.h)
  if(NOT TARGET ${name})
    list(TRANSFORM ARGN REPLACE "(.+)" "#include <\\1>\n" OUTPUT_VARIABLE includes)
    string(JOIN "" includes ${includes})
    file(CONFIGURE OUTPUT ${header} CONTENT "${includes}" @ONLY)
    add_custom_command(OUTPUT ${header}.gch DEPFILE ${header}.gch.d COMMENT "Precompiling ${name}"
      COMMAND ${CMAKE_CXX_COMPILER} ${language_flags} ${level} ${folders} -MD -MF ${header}.gch.d
              -x c++-header ${header} -o ${header}.gch)
    add_custom_target(${name} DEPENDS ${header}.gch)
  endif()
  add_dependencies(${target} ${name})
  target_compile_options(${target} PRIVATE -Winvalid-pch "SHELL:-include ${header}")
  get_target_property(sources ${target} SOURCES)
  set_source_files_properties(${sources} PROPERTIES OBJECT_DEPENDS ${header}.gch)
endfunction()
