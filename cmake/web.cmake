# web.cmake -- the browser build (scripts/build-web.sh configures it with Emscripten): the game as
# a page's script over WebGL 2 with its data packed beside it, and mirrorfall-sim for node.

# The pack's AES (src/platform/web/winzip_aes_mbedtls.cpp).
find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
target_link_libraries(mirrorfall_platform PUBLIC ${MBEDCRYPTO_LIBRARY})
# OpenGL ES 3.0's functions and shading language, which WebGL 2 gives.
target_compile_definitions(mirrorfall_sdl PRIVATE MIRRORFALL_GLES)

set(MIRRORFALL_WEB_DATA "" CACHE PATH
    "The page's data folder: the pack, the default settings, the window icon and the CJK font")
if(NOT IS_DIRECTORY "${MIRRORFALL_WEB_DATA}")
  message(FATAL_ERROR "MIRRORFALL_WEB_DATA must name the page's data folder (scripts/build-web.sh bakes it)")
endif()

set(WEB_PAGE_SCRIPT ${CMAKE_SOURCE_DIR}/src/platform/web/page.js)
set_target_properties(mirrorfall PROPERTIES SUFFIX .js LINK_DEPENDS ${WEB_PAGE_SCRIPT})
target_link_options(mirrorfall PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL's sound resumes the browser's audio context on the player's first key or click
  # (Emscripten's own functions, whose names start with a $ no build tool passes on untouched).
  "SHELL:@${CMAKE_SOURCE_DIR}/src/platform/web/audio_resume.rsp"
  "SHELL:--pre-js ${WEB_PAGE_SCRIPT}"
  # The data lies where an installed game's does (src/platform/web/executable_folder_web.cpp).
  "SHELL:--preload-file ${MIRRORFALL_WEB_DATA}@/mirrorfall/share/mirrorfall")

# The replay tool runs under node (`node mirrorfall-sim.js ...`) and reads and writes the real
# file system. Its WebAssembly is compiled as it loads: node's own fetch, which the asynchronous
# load would try first, takes no file names.
set_target_properties(mirrorfall-sim PROPERTIES SUFFIX .js)
target_link_options(mirrorfall-sim PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
