# The web build (emscripten): the same third-party targets the desktop build finds through Debian's packages,
# made from the wasm libraries scripts/web builds and caches (STACKMINE_WASM_PREFIX) and from the header-only
# packages. Never put /usr/include itself on the include path: it would pull the host's libc headers in.
set(STACKMINE_WASM_PREFIX "" CACHE PATH "SDL2, Bullet and SQLite built for wasm (scripts/web makes it)")
if(NOT EXISTS "${STACKMINE_WASM_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "STACKMINE_WASM_PREFIX (${STACKMINE_WASM_PREFIX}) has no wasm libraries: build with scripts/web")
endif()
set(STACKMINE_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page, .js, .wasm and .data go")

# The header-only packages through a folder of links, so only their own headers are seen.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir glm nlohmann stb CLI)
  if(NOT EXISTS "${host_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(stackmine_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  cmake_parse_arguments(arg "" "" "INCLUDE;LINK" ${ARGN})
  target_include_directories(${name} SYSTEM INTERFACE ${arg_INCLUDE})
  target_link_libraries(${name} INTERFACE ${arg_LINK})
endfunction()

set(prefix "${STACKMINE_WASM_PREFIX}")
stackmine_web_library(PkgConfig::SDL2 INCLUDE "${prefix}/include/SDL2" LINK "${prefix}/lib/libSDL2.a")
stackmine_web_library(PkgConfig::BULLET INCLUDE "${prefix}/include/bullet"
  LINK "${prefix}/lib/libBulletDynamics.a" "${prefix}/lib/libBulletCollision.a" "${prefix}/lib/libLinearMath.a")
stackmine_web_library(PkgConfig::STB INCLUDE "${host_headers}/stb")
stackmine_web_library(SQLite::SQLite3 INCLUDE "${prefix}/include" LINK "${prefix}/lib/libsqlite3.a")
stackmine_web_library(nlohmann_json::nlohmann_json INCLUDE "${host_headers}")
stackmine_web_library(glm::glm INCLUDE "${host_headers}")
stackmine_web_library(CLI11::CLI11 INCLUDE "${host_headers}")
stackmine_web_library(Threads::Threads)

# WebAssembly's own exceptions: emscripten's older JavaScript ones sent every call that may throw out through a
# JavaScript wrapper and back, a tenth of a frame. (The frozen cache has the matching libc++, "-except".)
# The Coroutines TS header of this toolchain's libc++ serves C++20 coroutines; its clang says so on every one.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

# Turns the executable into the page: web/index.html beside index.js, index.wasm and index.data (the content
# folder and the fonts, preloaded).
function(stackmine_web_page target)
  # Run before the game's code, in this order: who owns the save, the save folder, the command line and sound.
  set(page_scripts "${CMAKE_SOURCE_DIR}/web/save_owner.js" "${CMAKE_SOURCE_DIR}/web/save_folder.js"
    "${CMAKE_SOURCE_DIR}/web/pre.js")
  set(pre_js "")
  foreach(script ${page_scripts})
    list(APPEND pre_js "SHELL:--pre-js ${script}")
  endforeach()
  list(APPEND page_scripts "${CMAKE_SOURCE_DIR}/web/library_page.js")
  set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  # The page's program lives in "/", and finds its content/ beside itself like every build.
  set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
  foreach(font ${fonts})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    # What SDL's audio and main loop call from JS; emscripten's own SDL port would add these. (A file, since a "$"
    # would not survive the shell.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
    -sEXPORTED_RUNTIME_METHODS=ccall -lidbfs.js ${pre_js} "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_page.js"
    ${preload})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${STACKMINE_WEB_OUTPUT}" LINK_DEPENDS "${page_scripts}")
  add_custom_command(OUTPUT "${STACKMINE_WEB_OUTPUT}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/web/index.html" "${STACKMINE_WEB_OUTPUT}/index.html"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")
  add_custom_target(${target}_page ALL DEPENDS "${STACKMINE_WEB_OUTPUT}/index.html")
endfunction()
