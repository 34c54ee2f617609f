// engine_base.cpp -- engine states, log, resources and the process's one engine.
#include "platform/engine_base.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "platform/code_page.h"
#include "platform/data_folder.h"
#include "platform/preload.h"
#include "platform/headless/headless_engine.h"

namespace {

// Backend factory that hgeCreate calls for the first engine; while it is null, a HeadlessEngine is
// made instead.
EngineFactory gFactory = nullptr;
// The process's one live engine: hgeCreate returns it with an extra reference, and Release clears
// it once its last reference goes.
EngineBase* gEngine = nullptr;

// A data file beside the game: only an ordinary file is read, so a pipe or device put in its
// place cannot stall the game.
bool ReadDiskFile(const std::string& path, std::vector<unsigned char>& out) {
    struct stat info;
    // stat runs before the file is opened, so anything that is not a regular file (directory,
    // FIFO, device) is refused without ever being opened.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading to the end sets eof and fail, which is normal here; only bad() marks a real read
    // error.
    return !in.bad();
}

// A relative name is found in the working folder first, then in the install's share folder.
// Only looked at, never opened: whatever stands in the working folder under that name wins.
std::string FindOnDisk(const char* filename) {
    std::string path = filename;
    // Backslashes become slashes, so a name written as "dir\file" is looked up as "dir/file".
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    // Empty or absolute names, and any name when no share folder is registered, are returned as
    // they are without a stat.
    if (path.empty() || path[0] == '/' || ShareFolder().empty()) return path;
    struct stat info;
    // Anything that exists in the working folder under that name wins, even a directory.
    if (::stat(path.c_str(), &info) == 0) return path;
    std::string shared = ShareFolder() + "/" + path;
    if (::stat(shared.c_str(), &info) == 0) return shared;
    // When neither place has it, the working-folder name comes back, so later failures and log
    // lines name the path the game asked for.
    return path;
}

}  // namespace

EngineBase* CurrentEngine() { return gEngine; }

void Engine_UseBackend(EngineFactory factory) { gFactory = factory; }

bool Engine_WindowOpen() { return gEngine != nullptr && gEngine->System_GetState(HGE_HWND) != 0; }

void Engine_PreloadStream(const char* filename) {
    if (gEngine != nullptr) gEngine->Stream_Preload(filename);
}

Engine* hgeCreate(int version) {
    // A caller built against another HGE_VERSION gets null rather than an engine.
    if (version != HGE_VERSION) return nullptr;
    if (gEngine != nullptr) {
        gEngine->AddRef();
        return gEngine;
    }
    // Whatever the factory returns is static_cast to EngineBase, so a registered factory has to
    // make an EngineBase-derived engine.
    Engine* made = gFactory != nullptr ? gFactory() : new HeadlessEngine();
    gEngine = static_cast<EngineBase*>(made);
    return gEngine;
}

void EngineBase::Release() {
    // Only the last reference shuts the engine down and deletes it; earlier calls just drop the
    // count.
    if (--refCount_ > 0) return;
    Shutdown();
    // gEngine is cleared only if it still points here, so releasing some other engine leaves the
    // current one registered.
    if (gEngine == this) gEngine = nullptr;
    delete this;
}

void EngineBase::System_SetState(hgeBoolState state, bool value) {
    switch (state) {
        case HGE_WINDOWED: {
            bool changed = windowed_ != value;
            windowed_ = value;
            // Before the engine is initiated, the flag is only stored; afterwards, only a real
            // change calls OnWindowedChanged.
            if (changed && initiated_) OnWindowedChanged();
            break;
        }
        case HGE_ZBUFFER: zbuffer_ = value; break;
        case HGE_USESOUND: useSound_ = value; break;
        case HGE_DONTSUSPEND: dontSuspend_ = value; break;
        case HGE_SHOWSPLASH: showSplash_ = value; break;
    }
}

void EngineBase::System_SetState(hgeFuncState state, hgeCallback value) {
    switch (state) {
        case HGE_FRAMEFUNC: frameFunc_ = value; break;
        case HGE_RENDERFUNC: renderFunc_ = value; break;
        case HGE_OVERLAYFUNC: overlayFunc_ = value; break;
    }
}

void EngineBase::System_SetState(hgeIntState state, int value) {
    switch (state) {
        // Screen size is fixed once the engine is initiated, and later sets are ignored; the bpp
        // and FPS can still change.
        case HGE_SCREENWIDTH: if (!initiated_) screenWidth_ = value; break;
        case HGE_SCREENHEIGHT: if (!initiated_) screenHeight_ = value; break;
        case HGE_SCREENBPP: screenBpp_ = value; break;
        case HGE_FPS: fps_ = value; break;
        // Only codes 1 to 255 are kept; 0, negatives and e.g. 300 all store 0.
        case HGE_SCREENSHOTKEY: screenshotKey_ = value > 0 && value < 256 ? value : 0; break;
    }
}

void EngineBase::System_SetState(hgeStringState state, const char* value) {
    if (state == HGE_TITLE) {
        title_ = value != nullptr ? value : "";
        if (initiated_) OnTitleChanged();
    } else {
        // Every string state other than HGE_TITLE sets the log file name.
        logFile_ = value != nullptr ? value : "";
    }
}

bool EngineBase::System_GetState(hgeBoolState state) {
    switch (state) {
        case HGE_WINDOWED: return windowed_;
        case HGE_ZBUFFER: return zbuffer_;
        case HGE_USESOUND: return useSound_;
        case HGE_DONTSUSPEND: return dontSuspend_;
        case HGE_SHOWSPLASH: return showSplash_;
    }
    // An enum value outside the handled cases reads as false.
    return false;
}

hgeCallback EngineBase::System_GetState(hgeFuncState state) {
    switch (state) {
        case HGE_FRAMEFUNC: return frameFunc_;
        case HGE_RENDERFUNC: return renderFunc_;
        case HGE_OVERLAYFUNC: return overlayFunc_;
    }
    return nullptr;
}

bool EngineBase::System_TakeScreenshotReport(ScreenshotReport* report) {
    if (screenshotReports_.empty()) return false;
    if (report != nullptr) *report = screenshotReports_.front();
    screenshotReports_.pop_front();
    return true;
}

void EngineBase::ReportScreenshot(bool saved, const std::string& file, const std::string& reason) {
    // A game that never asks keeps only the newest few.
    constexpr size_t kKept = 8;
    // With the queue full, the oldest report is dropped first, so a ninth report leaves reports 2
    // to 9.
    if (screenshotReports_.size() == kKept) screenshotReports_.pop_front();
    screenshotReports_.push_back({saved, file, reason});
}

void EngineBase::DrawOverlay() {
    if (overlayFunc_ == nullptr) return;
    Gfx_SetClipping();  // the whole window, whatever the frame left clipped
    overlayFunc_();
}

double EngineBase::Timer_GetTime() {
    // Seconds since made_, on the steady clock, so wall-clock changes do not make it jump.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - made_).count();
}

int EngineBase::System_GetState(hgeIntState state) {
    switch (state) {
        case HGE_SCREENWIDTH: return screenWidth_;
        case HGE_SCREENHEIGHT: return screenHeight_;
        case HGE_SCREENBPP: return screenBpp_;
        case HGE_FPS: return fps_;
        case HGE_SCREENSHOTKEY: return screenshotKey_;
    }
    return 0;
}

const char* EngineBase::System_GetState(hgeStringState state) {
    // Every state other than HGE_TITLE reads the log file name.
    return state == HGE_TITLE ? title_.c_str() : logFile_.c_str();
}

uintptr_t EngineBase::System_GetState(hgeHwndState) { return window_; }

void EngineBase::System_Log(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    // vsnprintf truncates, so a line is at most 1023 characters plus its NUL.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (logToStandardError_) std::fprintf(stderr, "%s\n", line);
    if (!logFile_.empty()) {
        // The file is opened and closed for each line, so every line reaches disk at once, and a
        // new HGE_LOGFILE takes effect from the next line.
        if (FILE* f = std::fopen(logFile_.c_str(), "a")) {
            std::fprintf(f, "%s\n", line);
            std::fclose(f);
        }
    }
}

void EngineBase::Input_SetPadBindings(const PadBinding* bindings, const int64_t* actionKeys,
                                      int actionCount, int deadZonePercent) {
    // Null bindings keep the current bindings, but the dead zone is set on every call.
    if (bindings != nullptr) pad_.SetBindings(bindings, actionKeys, actionCount);
    pad_.SetDeadZone(deadZonePercent);
}

bool EngineBase::Input_TakeWindowModeToggle() {
    // Pending toggles are counted, and each call consumes one, so two toggles make two true
    // results.
    if (windowModeToggles_ == 0) return false;
    --windowModeToggles_;
    return true;
}

bool EngineBase::Resource_AttachPack(const char* filename, const char* password) {
    if (filename == nullptr) return false;
    // A new pack clears the list of reported names, so missing or damaged files get logged once
    // again.
    reportedResources_.clear();
    switch (pack_.Attach(FindOnDisk(filename), password != nullptr ? password : "")) {
        case PackAttach::Opened:
            return true;
        case PackAttach::WrongPassword:
            // Said once here; the members it locks then read from disk without a line each.
            System_Log("Resource pack %s does not open with the game's password; files are read "
                       "from disk", filename);
            // A wrong password still counts as attached, and only members it cannot open fall back
            // to disk.
            return true;
        case PackAttach::CannotOpen:
            break;
    }
    System_Log("Resource pack %s could not be opened; files are read from disk", filename);
    return false;
}

bool EngineBase::ReadResource(const char* filename, std::vector<unsigned char>& out) {
    out.clear();
    if (filename == nullptr || *filename == '\0') {
        System_Log("Can't find resource (no name)");
        return false;
    }
    const PackRead packed = pack_.Read(filename, out);
    // The pack is tried first; any other result falls through to disk, including a damaged member.
    if (packed == PackRead::Ok) return true;
    // A file asked for again (one picture under two texture slots, a screen's sheet each time
    // it opens) is reported the first time only.
    const bool firstTime = reportedResources_.insert(filename).second;
    if (packed == PackRead::Damaged && firstTime) {
        System_Log("Resource %s in the pack is damaged; it is not used", filename);
    }
    if (ReadDiskFile(FindOnDisk(filename), out)) return true;
    // Only a name missing from the pack and from disk is logged; a damaged member found on disk
    // logs only the damage line.
    if (packed == PackRead::Missing && firstTime) System_Log("Can't find resource %s", filename);
    return false;
}

void* EngineBase::Resource_Load(const char* filename, uint32_t* size) {
    std::vector<unsigned char> bytes;
    if (!ReadResource(filename, bytes)) return nullptr;
    // One spare NUL so text readers can treat the buffer as a string.
    auto* data = new unsigned char[bytes.size() + 1];
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    data[bytes.size()] = 0;
    // The reported size leaves out the spare NUL.
    if (size != nullptr) *size = static_cast<uint32_t>(bytes.size());
    return data;
}

void EngineBase::Resource_Free(void* data) { delete[] static_cast<unsigned char*>(data); }

void EngineBase::Input_SetTextInput(bool on) {
    // The platform is told only on a real change.
    if (textInput_ == on) return;
    textInput_ = on;
    OnTextInputChanged();
}

void EngineBase::Input_SetTextInputRect(float x, float y, float w, float h) {
    // An exact float comparison: an unchanged rectangle makes no OnTextInputRectChanged call.
    if (textRect_[0] == x && textRect_[1] == y && textRect_[2] == w && textRect_[3] == h) return;
    textRect_[0] = x;
    textRect_[1] = y;
    textRect_[2] = w;
    textRect_[3] = h;
    OnTextInputRectChanged();
}

void EngineBase::DeliverKeyDown(int vk) {
    // The key-down goes out even when text input is off; only codes 1 to 255 are delivered.
    if (textHandler_ == nullptr || vk <= 0 || vk > 255) return;
    TextEvent key{TextEventType::KeyDown, vk, "", 0, ""};
    textHandler_(key);
    // The platform's text events carry printable text only; the editing keys' characters are
    // made here, as a Windows message loop translates them.
    if (!textInput_) return;
    // These four editing keys also get a Char event, and only while text input is on.
    if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) {
        TextEvent character{TextEventType::Char, vk, "", 0, ""};
        textHandler_(character);
    }
}

void EngineBase::DeliverText(const char* utf8) {
    if (textHandler_ == nullptr || !textInput_ || utf8 == nullptr) return;
    size_t length = std::strlen(utf8);
    size_t pos = 0;
    // Decoding runs until NextUtf8 returns 0, and each code point becomes one Char event.
    while (char32_t cp = NextUtf8(utf8, length, &pos)) {
        uint32_t code = CodePageCharCode(cp);
        // A code point with no code-page code is logged and skipped; the rest of the text is still
        // typed.
        if (code == 0) {
            System_Log("Text input: U+%04X has no code in the game's code page; not typed",
                       unsigned(cp));
            continue;
        }
        TextEvent character{TextEventType::Char, int(code), "", 0, ""};
        textHandler_(character);
    }
}

void EngineBase::DeliverComposition(const char* utf8, int cursorChars) {
    if (textHandler_ == nullptr || !textInput_) return;
    std::string gbk;
    int cursorBytes = 0;
    size_t length = utf8 != nullptr ? std::strlen(utf8) : 0;
    size_t pos = 0;
    int chars = 0;
    while (char32_t cp = NextUtf8(utf8, length, &pos)) {
        // The cursor's byte offset is taken just before its character is appended. For "a" then
        // one two-byte character with cursorChars 1, this gives 1.
        if (chars == cursorChars) cursorBytes = int(gbk.size());
        uint32_t code = CodePageCharCode(cp);
        // An unmapped character becomes '?', so later characters keep their positions.
        if (code == 0) gbk += '?';
        else if (code < 0x80) gbk += char(code);
        else {
            // A code of 0x80 or more is written as two bytes, high byte first.
            gbk += char(code >> 8);
            gbk += char(code & 0xFF);
        }
        ++chars;
    }
    // A cursor at or past the end points after the last byte; in the example above, cursorChars 2
    // gives 3. A negative cursor stays at 0.
    if (cursorChars >= chars) cursorBytes = int(gbk.size());
    TextEvent composition{TextEventType::Composition, 0, gbk.c_str(), cursorBytes, ""};
    textHandler_(composition);
}
