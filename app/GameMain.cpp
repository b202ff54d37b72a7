// The program entry and the form's life: start-up checks, the long-lived objects, reset, close.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "player/audio/Sonvale.h"
#include "player/data/DataBaseObj.h"
#include "player/data/DataFiles.h"
#include "player/data/LD_Map.h"
#include "player/data/LD_MapTree.h"
#include "player/input/MultiInput.h"
#include "player/graphics/NimbraSheet.h"
#include "player/graphics/NimbraTrueColor.h"
#include "player/core/Assets.h"
#include "app/CommandLine.h"
#include "app/GameStart.h"
#include "player/core/PlayLog.h"
#include "platform/Errors.h"
#include "player/engine/FrameLoop.h"
#include "app/Harness.h"
#include "app/PartyFaces.h"
#include "player/engine/LGD_System.h"
#include "player/engine/NimbraDraw.h"
#include "player/engine/WindowSettings.h"
#include "platform/SettingsStore.h"
#include "player/core/Paths.h"
#include "player/core/Random.h"
#include "player/engine/RuntimeData.h"
#include "app/SceneSlots.h"
#include "app/StartChecks.h"
#include "player/scenes/BattleTest.h"
#include "player/party/BattleState.h"
#include "player/party/LGD_PartyInfo.h"
#include "player/party/LGD_Player.h"
#include "player/state/SaveData.h"
#include "player/ui/CodePage.h"
#include "player/ui/UiRuntime.h"
#include "player/world/LGD_Character.h"
#include "player/world/WorldLinks.h"
#include "platform/Glyphs.h"
#include "platform/Platform.h"
#include "platform/audio/AudioBackends.h"
#include "platform/common/Files.h"
#include "platform/common/IniText.h"
#include "platform/imaging/Imaging.h"
#include "platform/movie/MovieModule.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace qav {

namespace {

namespace fs = std::filesystem;

// Takes the player from its command line to its exit code. Main parses the options, sets the
// folders, creates the platform, checks the game and the package, prepares code page and UI,
// attaches the audio, then builds one TFormLcfGameMain and calls Run. The form owns the drawing
// object, input, game state and scenes, lends them out through Runtime() and other global setters,
// and drives RunFrameLoop through hooks. Order matters: later stages of Main use the folders, code
// page and devices set by earlier ones, and FormDestroy withdraws the lent pointers before it
// frees the objects.
constexpr const char* kProductTitle = "QAVKIT";
constexpr const char* kNoPackageMessage =
    "The run-time package (RTP) could not be found.\n"
    "Install it, or give its folder with --rtp DIR.";

// --game, else the program folder when it holds a game (QAV_RT.ldb, or a database of
// another base name with its map tree), else the current folder.
std::string ChooseGameFolder(const TPlayerOptions& o) {
  std::error_code ec;
  // lexically_normal folds dots by text alone: "games/../Foo" given in /srv becomes "/srv/Foo".
  // With the error_code a failure yields an empty path, not an exception.
  if (!o.game.empty()) return fs::absolute(o.game, ec).lexically_normal().string();
  if (!ProgramFolder().empty() && FolderHoldsGame(ProgramFolder())) return ProgramFolder();
  return fs::current_path(ec).string();
}

// The one window of the player and everything it owns.
class TFormLcfGameMain {
public:
  // Platform and options are kept as references, so both must outlive the form; Main holds them as
  // locals declared before it.
  TFormLcfGameMain(platform::Platform& platform, const TPlayerOptions& options, std::string programName)
      : platform_(platform), options_(options), programName_(std::move(programName)) {}

  // Returns 1 when FormShow throws, otherwise what draw_->Run returned. FormCreate stands before
  // the try block because the handler needs the draw_ and title_ it sets.
  int Run() {
    FormCreate();
    try {
      FormShow();
    } catch (const std::exception& e) {
      draw_->ReportError(title_, e.what());
      FormDestroy();
      return 1;
    }
    int rc = draw_->Run(title_);
    // The loop can end without a close query; the screen is then blacked and the audio stopped
    // here. closed_ keeps that from happening twice.
    if (rc == 0 && !closed_) FormCloseQuery();
    FormDestroy();
    return rc;
  }

private:
  // Sets up what has to stand before the map tree and database are loaded: the drawing object and
  // its hooks, the start words, the window mode and the title. GameFolder() must already be set,
  // which Main does.
  void FormCreate() {
    draw_ = std::make_unique<TNimbraDraw>(*platform_.clock, *platform_.display, *platform_.events);
    draw_->OnMain = [this] { NimbraDrawMain(); };
    draw_->OnCloseQuery = [this] { return FormCloseQuery(); };
    draw_->SetFrameRate(60);
    draw_->SetMaxLag(20);
    draw_->SetScreenZoom(true);
    draw_->UseMovie = true;
    draw_->MakeMovie = [] { return platform::MakeModuleMovieDecoder(); };
    TRuntimeData& rt = Runtime();
    // A borrowed pointer: draw_ stays the owner, and FormDestroy clears Runtime() before it resets
    // draw_.
    rt.Draw = draw_.get();
    rt.Words = options_.words;
    TStartWords w = ReadStartWords(options_.words);
    rt.BattleTest = w.battleTest;
    rt.TestPlay = w.testPlay;
    rt.ShowLogo = w.showLogo;
    rt.ShowTitle = w.showTitle;
    // The editor's "Window" word asks for a window; otherwise the mode the user chose
    // last time (full screen at first). Zoom and scaling come back as they were left.
    TWindowSettings remembered = LoadWindowSettings();
    // A setting that was never stored leaves the start value alone, so zoom stays on as set above.
    if (remembered.zoom) draw_->SetScreenZoom(*remembered.zoom);
    if (remembered.wholeMultiples) draw_->SetWholeMultiples(*remembered.wholeMultiples);
    bool fullScreen = !w.window && remembered.fullScreen.value_or(true);
    draw_->SetScreenMode(fullScreen ? TScreenMode::FullScreen : TScreenMode::Window);
    // Attached after the remembered values are applied, so the calls above cannot write settings
    // through it. The three values are saved together, as they are at that moment, including a
    // window mode that came from the "Window" word.
    draw_->OnUserSettingsChange = [this] {
      SaveWindowSettings({draw_->ScreenMode() == TScreenMode::FullScreen, draw_->ScreenZoom(), draw_->WholeMultiples()});
    };
    draw_->OnScreenshotKey = [this] { TakeScreenshot(); };
    rt.ReadOnlyMedia = !platform::IsWritableFolder(GameFolder());
    harness_ = std::make_unique<TFrameHarness>(*draw_, *platform_.events, options_.frames, options_.screenshots);
    // The capture copies the handler that stands in OnFrameEnd at this moment, and the new one
    // calls it first; a plain assignment would drop it. It is called without a check, so it has to
    // be set by now.
    draw_->OnFrameEnd = [this, harnessFrameEnd = draw_->OnFrameEnd] {
      harnessFrameEnd();
      if (titleFrames_ > 0 && --titleFrames_ == 0) platform_.display->SetTitle(title_);
    };
    draw_->Initialize();
    // Relies on a trailing slash: for "/games/Foo/" parent_path gives "/games/Foo" and filename
    // "Foo", while "/games/Foo" would give "games".
    rt.GameFolderName = fs::path(GameFolder()).parent_path().filename().string();
    title_ = UserText(GameTitle(programName_));
    platform_.display->SetTitle(title_);
  }

  // Loads the game and connects the long-lived objects; an exception from here is reported by Run.
  // The order follows need: input_ exists before StartUi receives it, the database is loaded
  // before FillSystemDefaults and StartParty, and SetGameState comes before the message hook that
  // reads GameState().
  void FormShow() {
    draw_->Present();
    SonvaleInit();
    SonvaleInitMidi();
    SonvaleInitWave();
    // With --seed the generator starts from the same number in each run; otherwise the clock's
    // tick count makes runs differ.
    SeedRandom(options_.seed ? *options_.seed
                             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    input_ = std::make_unique<TMultiInput>(platform_.joystick.get());
    draw_->OnEvent = [this](const platform::Event& e) { input_->HandleEvent(e); };
    Runtime().Input = input_.get();
    MapTree().LoadMapTree(GameFolder());
    DataBase().LoadDatabase(GameFolder());
    FillSystemDefaults();
    state_ = std::make_unique<TLcfgSaveData>();
    TLcfgSystem& system = state_->system;
    // Points at a member of the form, filled just above, so defaults_ has to live as long as the
    // state does.
    system.Defaults = &defaults_;
    system.OnMusicStarted = [this] { draw_->ResetTiming(); };
    SetGameState(state_.get());
    StartUi(system, *input_, state_->partyInfo, state_->actors);
    // The message window keeps away from the party character when the game asks it to.
    Ui().Message->Hooks().PartyScreenY = [] {
      TLcfgCharacter* party = GameState().map.PartyCharacter();
      return party ? static_cast<int>(party->ScreenY()) : 0;
    };
    system.Clear();
    StartParty();
    scenes_ = CreateScenes();
    TRuntimeData& rt = Runtime();
    rt.NewGame = [this] { state_->NewGame(); };
    rt.Input = input_.get();
    // scenes_ keeps ownership and Runtime gets bare pointers in the same slots, so one index finds
    // the same scene in both.
    for (size_t i = 0; i < scenes_.size(); ++i) rt.Scenes[i] = scenes_[i].get();
  }

  // The screen the actors draw their faces on, then the actors and the party from the
  // database.
  void StartParty() {
    // The faces draw on draw_->Board, and the party code gets a bare pointer to them, which
    // FormDestroy takes back. It is set before the actors are reset so that they already have
    // their screen.
    partyFaces_ = std::make_unique<TPartyFaces>(draw_->Board);
    SetPartyScreen(partyFaces_.get());
    state_->actors.ResetAll();
    state_->partyInfo.Clear();
  }

  // The close query: both display buffers black, audio off. Closing is never refused.
  bool FormCloseQuery() {
    // Reached from the OnCloseQuery hook, from closeForm in NimbraDrawMain, and from Run when
    // neither came first.
    draw_->Board.ClearBoard();
    draw_->Present();
    draw_->Present();
    SonvaleFree();
    closed_ = true;
    return true;
  }

  // The database's values behind the system state's overrides.
  void FillSystemDefaults() {
    const TLcfSystem& d = DataBase().system;
    // These lists go by position: titleMusic is the first of eight musics and gameOverMusic the
    // last. Swapping two entries would give the system state the wrong default without a compile
    // error.
    defaults_.musics = {d.titleMusic, d.battleMusic, d.victoryMusic, d.innMusic,
                        d.boatMusic,  d.shipMusic,   d.airshipMusic, d.gameOverMusic};
    defaults_.sounds = {d.cursorSound,       d.decisionSound,     d.cancelSound,     d.buzzerSound,
                        d.battleStartSound,  d.escapeSound,       d.enemyAttackSound, d.enemyDamagedSound,
                        d.allyDamagedSound,  d.evasionSound,      d.enemyDefeatedSound, d.itemUseSound};
    defaults_.transitions = {d.teleportErase,    d.teleportShow,   d.battleStartErase,
                             d.battleStartShow,  d.battleEndErase, d.battleEndShow};
    defaults_.systemName = d.systemGraphic;
    defaults_.system2Name = d.battleSystemGraphic;
    defaults_.frameName = d.framePicture;
    defaults_.frameEnabled = d.showFrame != 0;
    defaults_.wallpaper = d.windowTiling;
    defaults_.font = d.messageFont;
  }

  // Also runs after a failed FormShow, when some pointers are still empty; resetting those does
  // nothing. Runtime() is emptied first because it holds bare pointers to the objects freed below.
  // The party screen and game state are withdrawn before state_ goes, and harness_ goes before
  // draw_, which it was given by reference.
  void FormDestroy() {
    SonvaleFree();
    Runtime() = TRuntimeData{};
    for (auto& s : scenes_) s.reset();
    StopUi();
    SetPartyScreen(nullptr);
    SetGameState(nullptr);
    state_.reset();
    input_.reset();
    harness_.reset();
    draw_.reset();
  }

  // F6: the screen as a PNG in the user's pictures folder, under QAV_RT/; the file's
  // name goes to standard error, the play log and, for a few seconds, the window title.
  void TakeScreenshot() {
    fs::path folder = fs::path(platform::PicturesFolder()) / "QAV_RT";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::time_t now = std::time(nullptr);
    // The bare name is the fallback for when localtime returns null. The full stamp has 26
    // characters (7 for the name and space, 10 for the day, a space, 8 for the time), so it fits
    // in 32 with its terminator.
    char stamp[32] = "QAV_RT";
    if (std::tm* t = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "QAV_RT %Y-%m-%d %H-%M-%S", t);
    fs::path path = folder / (std::string(stamp) + ".png");
    // A second shot within the same second gets " (2)" before ".png", a third " (3)", so an
    // earlier picture is not overwritten. If exists itself fails it returns false, which ends the
    // search.
    for (int n = 2; fs::exists(path, ec); ++n) {
      std::string name = stamp;
      name += " (";
      name += std::to_string(n);
      name += ").png";
      path = folder / name;
    }
    std::string where = path.string();
    std::string said;
    try {
      WriteBoardPng(harness_->LastPresented(), where);
      said = "screenshot saved to ";
      said += where;
      LogEvent("screenshot", {{"file", where}});
    } catch (const Error& e) {
      // A failure takes the same way to standard error and the title as a success; only the play
      // log entry is left out.
      said = e.what();
    }
    std::fprintf(stderr, "QAV_RT: %s\n", said.c_str());
    platform_.display->SetTitle(title_ + " - " + said);
    // 180 frames are three seconds at the 60 frames a second set in FormCreate. The frame-end hook
    // counts them down and restores the title; another shot starts the count again.
    titleFrames_ = 180;
  }

  // Connects the frame loop to the form. closeForm goes through FormCloseQuery before Terminate,
  // so closed_ is already set when Run tests it.
  void NimbraDrawMain() {
    TFrameLoopHooks hooks;
    hooks.resetGame = [this] { ResetGame(); };
    hooks.passBegins = [this] { harness_->Start(); };
    hooks.closeForm = [this] {
      FormCloseQuery();
      draw_->Terminate();
    };
    RunFrameLoop(hooks);
  }

  // Brings a running game back to its first scene without rebuilding the objects: sound off,
  // screen black, then messages, state and scenes reset. It waits until F12 is released, since
  // that key asks for the restart and would still be down when play resumes.
  void ResetGame() {
    SonvaleStopMusic();
    SonvaleStopSounds();
    draw_->Board.ClearBoard();
    draw_->Board.Brightness = 0;
    draw_->Present();
    ResetMessages();
    state_->Reset();
    // The state is reset before the scenes, and the scenes in this fixed order. A scene missing
    // from the list would keep its old contents; an empty slot is skipped.
    constexpr TSceneIndex kResetOrder[] = {TSceneIndex::Field,    TSceneIndex::Menu,  TSceneIndex::Battle,
                                           TSceneIndex::Shop,     TSceneIndex::Name,  TSceneIndex::SaveFile,
                                           TSceneIndex::Title,    TSceneIndex::GameOver};
    for (TSceneIndex i : kResetOrder)
      if (auto& s = scenes_[static_cast<size_t>(i)]) s->Reset();
    while (platform_.events->IsKeyDown(platform::vk::kF12)) draw_->WaitFrame();
    // At 60 frames a second these 20 frames hold the black screen for a third of a second.
    for (int i = 0; i < 20; ++i) draw_->WaitFrame();
    if (Runtime().BattleTest)
      SetUpBattleTest();
    else
      state_->system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Title);
  }

  // The numbers, then the test party, its items and the battle's start fields.
  void SetUpBattleTest() {
    state_->system.SceneIndex = static_cast<uint8_t>(TSceneIndex::Battle);
    // Throws when words 4 to 7 are missing or malformed, which leaves ResetGame before any test
    // party is set up.
    const TBattleTestNumbers n = ParseBattleTestNumbers(Runtime().Words);
    // The qualifier is needed: this member has the same name and hides the free function, so an
    // unqualified call would find the member, which takes no arguments.
    qav::SetUpBattleTest({n.troopId, n.backdropFlag, n.formation, n.terrainId});
  }

  platform::Platform& platform_;
  const TPlayerOptions& options_;
  std::string programName_;
  std::string title_;
  bool closed_ = false;
  int titleFrames_ = 0;  // frames until the window title is the game's title again
  std::unique_ptr<TNimbraDraw> draw_;
  std::unique_ptr<TFrameHarness> harness_;
  std::unique_ptr<TMultiInput> input_;
  // Declared before state_, whose system points here, so it is destroyed after it.
  TLcfgSystemDefaults defaults_;
  std::unique_ptr<TLcfgSaveData> state_;
  std::unique_ptr<TPartyFaces> partyFaces_;
  // Indexed by the value of TSceneIndex; ResetGame allows for a slot that is empty.
  std::array<std::unique_ptr<TLcfScene>, kSceneCount> scenes_;
};

// No path gives an empty script without touching the disk. A read failure throws inside Main's try
// block around platform creation and ends the run with code 1.
std::vector<platform::ScriptedEvent> LoadScript(const std::string& path) {
  if (path.empty()) return {};
  auto bytes = platform::ReadFileOrThrow(path, platform::FileKind::Text);
  std::vector<platform::ScriptedEvent> out;
  // The view borrows the bytes, which stay alive until the function returns.
  for (const auto& s : ParseInputScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
    out.push_back({s.frame, s.event});
  return out;
}

// FluidSynth on the SoundFont; when there is none, or it cannot be loaded, a warning says
// where it looked (or why the synth module could not be loaded) and the MIDI music stays
// silent (everything else plays).
std::unique_ptr<platform::MidiSynth> MakeSynthOrWarn(const std::string& soundFont) {
  std::string why;
  std::unique_ptr<platform::MidiSynth> synth = platform::MakeFluidSynth(soundFont, &why);
  // Static, so the warning is printed once per process however often a synth is asked for; later
  // failures just return the empty pointer.
  static bool warned = false;
  if (synth || warned) return synth;
  warned = true;
  if (!why.empty()) {
    std::fprintf(stderr, "QAV_RT: warning: %s; MIDI music stays silent.\n", why.c_str());
    return synth;
  }
  std::string places;
  // A file given by the user is named alone; the list of usual places is shown only when none was
  // given.
  if (!soundFont.empty()) {
    places = soundFont;
  } else {
    for (const std::string& place : platform::SoundFontPlaces()) {
      places += places.empty() ? "" : ", ";
      places += place;
    }
  }
  std::fprintf(stderr,
               "QAV_RT: warning: no General MIDI SoundFont could be loaded (looked at %s); MIDI music stays "
               "silent. Install fluid-soundfont-gm or give one with --soundfont FILE.\n",
               places.c_str());
  return synth;
}

// The platform bundle owns the device; the audio object only uses it.
void AttachAudio(const TPlayerOptions& o, platform::Platform& platform) {
  SonvaleBackends b;
  // Copied into the lambdas by value, so they do not depend on the options when a synth is made
  // later.
  std::string soundFont = o.soundFont;
  if (o.headless) {
    platform.audio = platform::MakeHeadlessAudioDevice(o.audioOut);
    // A headless run without --audio-out has nobody to hear it, so it takes the silent synth and
    // needs no SoundFont. With --audio-out the music ends up in the file, so the real synth is
    // used.
    if (o.audioOut.empty())
      b.makeSynth = [] { return platform::MakeSilentSynth(); };
    else
      b.makeSynth = [soundFont] { return MakeSynthOrWarn(soundFont); };
  } else {
    platform.audio = platform::MakeSdlAudioDevice();
    b.makeSynth = [soundFont] { return MakeSynthOrWarn(soundFont); };
  }
  // A bare pointer into the bundle, which is why Main clears the backends before platform goes out
  // of scope.
  b.device = platform.audio.get();
  b.makeMp3Decoder = [] { return platform::MakeMp3Decoder(); };
  SonvaleSetBackends(std::move(b));
  SonvaleSetOggDecoders([] { return platform::MakeVorbisDecoder(); }, [] { return platform::MakeOpusDecoder(); });
  // Pictures of more than 255 colours are quantized as they load.
  SetColorQuantizer(platform::MakeColorQuantizer());
}

// Returns 2 for a bad command line or a play log that cannot be opened, and 1 for most other start
// failures; otherwise the result is that of the form's Run.
int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  TPlayerOptions options;
  try {
    options = ParseCommandLine(args);
  } catch (const Error& e) {
    std::fprintf(stderr, "QAV_RT: %s\n", e.what());
    return 2;
  }
  // Tested after the whole line has been parsed, so a bad option next to --help still ends with
  // code 2. With both switches given, help wins over version.
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  // Test outputs that cannot be written stop the run now, not after it has played.
  for (const auto& [frame, file] : options.screenshots) {
    if (std::string why = CheckOutputFile("--screenshot", file); !why.empty()) {
      std::fprintf(stderr, "QAV_RT: %s\n", why.c_str());
      return 1;
    }
  }
  if (!options.audioOut.empty()) {
    if (std::string why = CheckOutputFile("--audio-out", options.audioOut); !why.empty()) {
      std::fprintf(stderr, "QAV_RT: %s\n", why.c_str());
      return 1;
    }
  }
  fs::path program = platform::ProgramFilePath(argc > 0 ? argv[0] : "QAV_RT");
  // Has to come before ChooseGameFolder, which reads ProgramFolder().
  SetProgramFolder(program.parent_path().string());
  SetGameFolder(ChooseGameFolder(options));
  SetRuntimePackageOverride(options.rtp);
  SetStrictAssets(options.strictAssets);
  // Opened before the checks below, so that their refusals can be logged.
  if (!options.log.empty()) {
    std::string why;
    if (!OpenPlayLog(options.log, &why)) {
      std::fprintf(stderr, "QAV_RT: cannot write the play log %s: %s\n", options.log.c_str(), why.c_str());
      return 2;
    }
  }

  platform::Platform platform;
  try {
    platform = options.headless ? platform::CreateHeadlessPlatform(LoadScript(options.input))
                                : platform::CreateSdlPlatform();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "QAV_RT: %s\n", e.what());
    return 1;
  }

  // A folder that is missing or holds no game, or a package folder that is missing, is
  // named in the message, with what a game folder should hold.
  auto refuse = [&](const std::string& message) {
    // Needs the platform, since it reports through the display, so it can be used only from here
    // on. It returns 1 for Main to pass on.
    LogEvent("error", {{"message", message}});
    platform.display->ShowMessage(kProductTitle, message, true);
    return 1;
  };
  if (std::string why = CheckGameFolder(GameFolder()); !why.empty()) return refuse(why);
  if (std::string why = CheckPackageFolder(options.rtp); !why.empty()) return refuse(why);

  TCodePageChoice codePage;
  try {
    // Runs once the folder is known to pass CheckGameFolder. The code page it returns is used
    // below for the display, the glyphs and the start entry of the log.
    codePage = PrepareGameFolder(options.codePage);
    if (std::string why = CheckGameFiles(GameFolder()); !why.empty()) return refuse(why);
  } catch (const Error& e) {
    LogEvent("error", {{"message", UserText(e.what())}});
    platform.display->ShowMessage(kProductTitle, UserText(e.what()), true);
    return 1;
  }

  if (!IsFullPackage() && GetRuntimePackagePath().empty()) {
    LogEvent("error", {{"message", kNoPackageMessage}});
    platform.display->ShowMessage(kProductTitle, kNoPackageMessage, false);
    // A headless run reports the missing package as a failure to whoever started it; with a window
    // the message has told the user and the code is 0.
    return options.headless ? 1 : 0;
  }

  try {
    platform.display->SetCodePage(codePage.codePage);
    PrepareUi(platform::OpenGlyphSource(codePage.codePage));
  } catch (const Error& e) {
    platform.display->ShowMessage(kProductTitle, e.what(), true);
    return 1;
  }

  if (!options.headless) std::fprintf(stderr, "QAV_RT: playing %s\n", GameFolder().c_str());
  LogEvent("start", {{"title", UserText(GameTitle(program.stem().string()))},
                     {"codepage", codePage.codePage},
                     {"codepageFrom", codePage.how},
                     {"base", GameBaseName()}});
  AttachAudio(options, platform);
  int rc = 0;
  {
    // The inner braces destroy the form while platform and options still exist, and before the end
    // entry is written and the backends are cleared.
    TFormLcfGameMain form(platform, options, program.stem().string());
    rc = form.Run();
  }
  LogEvent("end", {{"frames", PlayLogFrame()}, {"exit", rc}});
  ClosePlayLog();
  SonvaleSetBackends({});  // the device goes with the platform bundle
  return rc;
}

}  // namespace

}  // namespace qav

int main(int argc, char** argv) { return qav::Main(argc, argv); }
