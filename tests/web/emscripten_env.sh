# emscripten_env.sh -- sourced by the browser build's tests: Debian's Emscripten and node as
# scripts/build-web.sh runs them.
export PATH=/usr/bin:$PATH
export NODE_PATH=/usr/share/nodejs
export EMCC_SKIP_SANITY_CHECK=1
EMCC=/usr/bin/emcc
NODE=/usr/bin/node
# Node's own fetch would take over the .wasm load from the file system.
NODE_FLAGS=(--no-experimental-fetch)
