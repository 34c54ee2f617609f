// headless_engine.cpp -- the engine without a window.
#include "platform/headless/headless_engine.h"

HeadlessEngine::HeadlessEngine() { title_ = "HGE"; }

HeadlessEngine* Headless() { return dynamic_cast<HeadlessEngine*>(CurrentEngine()); }

// Setting window_ to 1 gives System_GetForegroundWindow a nonzero handle to return while focused.
bool HeadlessEngine::System_Initiate() {
    initiated_ = true;
    window_ = 1;
    return true;
}

bool HeadlessEngine::RunFrame() {
    // The render callback runs even on the frame that asks to quit. The clock steps by 1 / fps_,
    // falling back to 60 when fps_ is not positive: at 30 FPS, three frames make 0.1 s.
    bool quit = frameFunc_ != nullptr && frameFunc_();
    if (renderFunc_ != nullptr) renderFunc_();
    ++framesRun_;
    time_ += 1.0 / double(fps_ > 0 ? fps_ : 60);
    return quit;
}

bool HeadlessEngine::System_Start() {
    if (frameFunc_ == nullptr) {
        System_Log("System_Start: no frame function");
        return false;
    }
    // The limit counts from the frames already run, so each System_Start gets a fresh budget. It
    // is checked after a frame, so with a limit of 3 exactly 3 frames run unless the callback
    // quits sooner. Either way the call returns true.
    long started = framesRun_;
    while (!RunFrame()) {
        if (frameLimit_ > 0 && framesRun_ - started >= frameLimit_) break;
    }
    return true;
}

bool HeadlessEngine::System_Snapshot(const char* filename) {
    // Nothing is rasterised here: the snapshot is a black frame of the scene's size.
    Image image;
    image.width = screenWidth_;
    image.height = screenHeight_;
    image.pixels.assign(size_t(image.width) * size_t(image.height), 0xFF000000u);
    // The reason is preset for a null name, where SavePng is never called.
    std::string why = "no file name";
    if (filename == nullptr || !SavePng(filename, image, PngPacking::Stored, &why)) {
        System_Log("Snapshot to %s failed: %s", filename != nullptr ? filename : "(null)", why.c_str());
        return false;
    }
    return true;
}

bool HeadlessEngine::Gfx_BeginScene(HTEXTURE) {
    // The count restarts only when no scene is open, so a second BeginScene inside a scene keeps
    // counting.
    if (!sceneOpen_) quadsThisScene_ = 0;
    sceneOpen_ = true;
    return true;
}

void HeadlessEngine::Gfx_EndScene() {
    if (!sceneOpen_) return;
    // The overlay is drawn while the scene is still open, so its quads are counted and recorded
    // like the game's.
    DrawOverlay();
    sceneOpen_ = false;
    ++scenesPresented_;
}

void HeadlessEngine::Gfx_Clear(uint32_t color) { lastClear_ = color; }

void HeadlessEngine::Gfx_RenderQuad(const hgeQuad* quad) {
    if (!sceneOpen_ || quad == nullptr || drawsNothing_) return;
    ++quadsThisScene_;
    ++quadsTotal_;
    if (recordQuads_) recorded_.push_back(*quad);
}

void HeadlessEngine::Gfx_RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z) {
    // Lines and clips are recorded only while quads are, and they are never counted.
    // recorded_.size() marks their place among the quads.
    if (recordQuads_ && sceneOpen_) recordedLines_.push_back({x1, y1, x2, y2, color, z, recorded_.size()});
}

void HeadlessEngine::Gfx_SetClipping(int x, int y, int w, int h) {
    if (recordQuads_ && sceneOpen_) recordedClips_.push_back({x, y, w, h, recorded_.size()});
}

HTEXTURE HeadlessEngine::Texture_Create(int width, int height) {
    // Textures and streams draw handles from one counter starting at 1, so handles never collide
    // and 0 can mean failure.
    if (width <= 0 || height <= 0) return 0;
    Texture t;
    t.width = width;
    t.height = height;
    t.pixels.assign(size_t(width) * size_t(height), 0);
    HTEXTURE handle = nextHandle_++;
    textures_.emplace(handle, std::move(t));
    return handle;
}

HTEXTURE HeadlessEngine::Texture_Load(const char* filename, uint32_t, bool) {
    Texture t;
    // Only the size is read here; the encoded bytes wait for the first lock.
    if (!ReadResource(filename, t.encoded)) return 0;  // ReadResource logged
    if (!ImageSize(t.encoded, t.width, t.height)) {
        System_Log("Can't decode texture %s", filename);
        return 0;
    }
    HTEXTURE handle = nextHandle_++;
    textures_.emplace(handle, std::move(t));
    return handle;
}

void HeadlessEngine::Texture_Free(HTEXTURE tex) { textures_.erase(tex); }

int HeadlessEngine::Texture_GetWidth(HTEXTURE tex, bool) {
    auto it = textures_.find(tex);
    return it == textures_.end() ? 0 : it->second.width;
}

int HeadlessEngine::Texture_GetHeight(HTEXTURE tex, bool) {
    auto it = textures_.find(tex);
    return it == textures_.end() ? 0 : it->second.height;
}

uint32_t* HeadlessEngine::Texture_Lock(HTEXTURE tex, bool, int left, int top, int, int) {
    auto it = textures_.find(tex);
    if (it == textures_.end()) return nullptr;
    Texture& t = it->second;
    // Decoding happens once: on failure the texture becomes zeroed pixels of the size read at
    // load, and the encoded bytes are dropped either way. Pixels are edited in place, which is why
    // Texture_Unlock does nothing.
    if (t.pixels.empty() && !t.encoded.empty()) {
        Image image;
        if (DecodeImage(t.encoded, image)) t.pixels = std::move(image.pixels);
        else t.pixels.assign(size_t(t.width) * size_t(t.height), 0);
        t.encoded.clear();
    }
    if (t.pixels.empty()) return nullptr;
    return t.pixels.data() + size_t(top) * size_t(t.width) + size_t(left);
}

void HeadlessEngine::Texture_Unlock(HTEXTURE) {}

HSTREAM HeadlessEngine::Stream_Load(const char* filename, uint32_t, bool) {
    std::vector<unsigned char> bytes;
    // The file is read only to see that it loads; its bytes are discarded.
    if (!ReadResource(filename, bytes)) return 0;  // ReadResource logged
    HSTREAM handle = nextHandle_++;
    streams_.emplace(handle, Stream{});
    return handle;
}

void HeadlessEngine::Stream_Free(HSTREAM stream) { streams_.erase(stream); }

HCHANNEL HeadlessEngine::Stream_Play(HSTREAM stream, bool loop, int volume) {
    auto it = streams_.find(stream);
    if (it == streams_.end()) return 0;
    it->second.volume = volume;
    it->second.playing = true;
    it->second.paused = false;
    played_.push_back({stream, volume, loop, framesRun_});
    // The stream handle doubles as its channel, so the Channel_ calls look up streams_ by it.
    // Playing again clears a pause and logs another PlayedSound.
    return stream;
}

void HeadlessEngine::Channel_SetVolume(HCHANNEL channel, int volume) {
    auto it = streams_.find(channel);
    if (it != streams_.end()) it->second.volume = volume;
}

void HeadlessEngine::Channel_Pause(HCHANNEL channel) {
    auto it = streams_.find(channel);
    if (it != streams_.end()) it->second.paused = true;
}

void HeadlessEngine::Channel_Resume(HCHANNEL channel) {
    auto it = streams_.find(channel);
    if (it != streams_.end()) it->second.paused = false;
}

bool HeadlessEngine::Channel_IsPlaying(HCHANNEL channel) {
    auto it = streams_.find(channel);
    // Nothing here clears playing, so a played stream counts as playing until paused or freed.
    return it != streams_.end() && it->second.playing && !it->second.paused;
}

int HeadlessEngine::StreamVolume(HSTREAM stream) const {
    auto it = streams_.find(stream);
    // -1 for an unknown stream keeps it apart from a loaded stream at volume 0.
    return it == streams_.end() ? -1 : it->second.volume;
}

bool HeadlessEngine::StreamPaused(HSTREAM stream) const {
    auto it = streams_.find(stream);
    return it != streams_.end() && it->second.paused;
}

bool HeadlessEngine::Input_GetKeyState(int key) {
    // Only keys 1 to 255 can be held; a key is held when the test set it or a pad holds it.
    return key > 0 && key < 256 && (keys_[size_t(key)] || pad_.Holds(key));
}

void HeadlessEngine::Input_GetMousePos(float* x, float* y) {
    if (x != nullptr) *x = mouseX_;
    if (y != nullptr) *y = mouseY_;
}
