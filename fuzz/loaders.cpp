// The loader targets: each writes the fuzzer's bytes where the game reads one kind of file and
// drives the game's own reader on the recording platform, then what the game does with what was
// read for a few frames (updates and draws, clicks, a jump of the clock), and lets it all go as
// leaving the scene would. Pictures and sounds of the shipped data are faked by size; the PNG,
// WAV and Ogg targets read their bytes through the file layer and decode them for real.
//
// Besides the sanitizers, a few checks abort on a wrong result where the game's own files must
// agree with themselves: settings and records read back what was written, a replay parses, a
// decoded picture or sound has the size it says, and nothing a loader took is kept once freed.
#include "loaders.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "combat/bosses.h"
#include "combat/effects.h"
#include "combat/walls.h"
#include "fuzz_world.h"
#include "game/main_game.h"
#include "game/save_files.h"
#include "game/session.h"
#include "game/stage.h"
#include "media/field.h"
#include "media/graphics.h"
#include "media/meters.h"
#include "media/sound.h"
#include "media/tagged_file.h"
#include "platform/audio/mixer.h"
#include "platform/audio/wav.h"
#include "platform/file_layer.h"
#include "platform/input_script.h"
#include "platform/png_codec.h"
#include "platform/recording/recording_platform.h"
#include "scenes/pause_menu.h"
#include "scenes/stage_select.h"
#include "scenes/story_show.h"
#include "scenes/tutorial.h"
#include "ui/input.h"
#include "ui/widgets.h"

namespace mf::fuzz {

namespace {

DataTree* tree = nullptr;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// Puts the bytes at a game path of the tree: into its file table when its text files are served
// from memory, else on the disk (the tree holds only the shipped text files, so a directory of
// pictures or sounds is made on the first write).
void Put(const std::string& gamePath, const std::uint8_t* data, std::size_t size) {
    PutFile(*tree, gamePath, data, size);
}

void StartTree() { tree = new DataTree(MakeDataTree()); }

// One platform serves many inputs: building one (its file table, and the fakes of every shipped
// picture and sound) costs more than most inputs. Between inputs it lets go of every picture and
// sound and forgets its logs; now and then it is built anew, so its handle numbers stay small. Its
// random numbers run on from input to input, which the readers driven here hardly use.
constexpr int kInputsPerPlatform = 4096;

RecordingPlatform& Platform() {
    static std::unique_ptr<RecordingPlatform> platform;
    static int inputs = 0;
    if (!platform || ++inputs > kInputsPerPlatform) {
        platform.reset();
        platform = MakePlatform(*tree);
        inputs = 1;
    }
    platform->DeleteAllImages();
    platform->DeleteAllSounds();
    platform->draws.clear();
    platform->soundCalls.clear();
    platform->SetBlendMode(kBlendAlpha, 255);
    return *platform;
}

// A session for each input, in memory reused from input to input.
struct SessionRun {
    RecordingPlatform* platform;
    Session* s = nullptr;

    explicit SessionRun(Reused<Session>& memory)
        : platform(&Platform()), s(&memory.Make(*platform)) {
        // As start-up wires them.
        s->sounds.volumeSource = &s->settings.seVolume;
        s->sounds.volume = EffectiveVolume(s->sounds.volumeSource);
        s->music.volumeSource = &s->settings.bgmVolume;
        s->music.volume = EffectiveVolume(s->music.volumeSource);
    }
    // The pointer as the input read leaves it for widgets and scenes.
    void Pointer(int left, int x, int y) {
        s->input.left = left;
        s->input.mouseX = x;
        s->input.mouseY = y;
    }
    void EndFrame() {
        platform->draws.clear();
        platform->soundCalls.clear();
    }
    // What a scene switch leaves behind in the session, given back.
    void Release() {
        ClearMusicBank(*s);
        ClearSoundEffects(*s);
        ResetFieldBackground(*s, s->field);
        ResetDust(*s, s->effects);
        ReleaseEffectTable(*s, s->effects);
        FreeCursor(*s, s->cursor);
        ClearWidgets(*s, s->sceneWidgets);
        ClearWidgets(*s, s->pauseWidgets);
    }
};

Reused<Session>* sessionMemory = nullptr;

void StartSessionTree() {
    StartTree();
    sessionMemory = new Reused<Session>;
}

// The shipped widgets, tables and descriptions a target loads for each input are read from the
// disk once; every input after that reads them from memory, and only the fuzzed file changes.
void StartServedSessionTree() {
    StartSessionTree();
    ServeFromMemory(*tree);
}

// The wall grids of the shipped fields cut to their first rows and a short last one (the reader
// repeats the last line for the rows a grid lacks). A scene that loads a field reads its grid
// whole, which would take most of each input of the story and tutorial targets; the grid reader
// has field_fuzz for itself.
void TrimWallGrids() {
    for (const auto& e : fs::directory_iterator(tree->data() / "gameDetail" / "field")) {
        if (e.path().extension() != ".matData") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string kept;
        std::string line;
        for (int row = 0; row < 4 && std::getline(in, line); ++row) kept += line + "\n";
        kept += "0\r\n";
        in.close();
        WriteText(e.path(), kept);
    }
}

// A pointer in one frame: where it is and the left button's counter (1 pressed, n held, -1
// released).
struct PointerStep {
    int x;
    int y;
    int left;
};

// Hovers, presses, drags to both far ends and beyond the screen, releases, and comes back: what a
// player's mouse can do to a widget or a page.
constexpr PointerStep kPointerWalk[] = {
    {512, 384, 0},    {512, 384, 1},         {512, 384, 2},         {-100000, 384, 3},
    {100000, 384, 4}, {INT_MIN, INT_MIN, 5}, {INT_MAX, INT_MAX, 6}, {512, 384, 7},
    {512, 384, -1},   {520, 390, 0},         {100, 300, 1},         {100, 300, -1},
    {900, 300, 1},    {900, 300, -1},        {536, 670, 1},         {560, 670, -1},
    {0, 0, 0},
};

// --- The tagged text reader ------------------------------------------------------------------

const char* const kSomeTags[] = {"#DATA",       "#USE_BGM",     "#NEW_STORYSHOWSCRIPT",
                                 "#LAYER_DATA", "#CONFIG_DATA", ""};

void RunTaggedFile(const std::uint8_t* data, std::size_t size) {
    Put("data\\fuzz.txt", data, size);
    RecordingPlatform* platform = &Platform();
    LineBuffer line;
    {
        DataFile file(*platform, line, "data\\fuzz.txt");
        Check(file.ok(), "the file opens");
        // Every line as a value, a name and a pose; and as a path a name could lead to.
        std::vector<std::string> components;
        for (int lines = 0; file.ReadLine() >= 0; ++lines) {
            Check(std::strlen(line.text) < sizeof line.text, "a line fits its buffer");
            IntValueOf(line.text);
            FloatValueOf(line.text);
            ParseIntText(line.text);
            ParseFloatText(line.text);
            NameField name;
            SetName(name, line.text);
            Pose pose;
            ParseValueQuad(name, pose);
            if (FileLayer::SplitGamePath(line.text, components)) {
                for (const std::string& c : components) Check(c != "..", "no climb in a path");
            }
            if (lines < 8) {
                const std::string path = "data\\" + std::string(line.text);
                platform->FileClose(platform->FileOpen(path.c_str()));
            }
        }
        // Past the end the buffer keeps the last line.
        file.ReadInt();
        file.ReadFloat();
        for (const char* tag : kSomeTags) {
            file.HasTag(tag);
            file.FindTag(tag);
            file.FindTagFromStart(tag);
            file.ReadInt();
        }
        // Seeks from every origin, by offsets the bytes give.
        for (int origin = -1; origin <= 3; ++origin) {
            const long offset = size >= 4 ? static_cast<long>(data[size - 1]) - 128 : 1;
            platform->FileSeek(file.handle(), offset, origin);
            file.AtEnd();
            file.ReadLine();
        }
    }
    NameField list[8];
    ReadListFile(*platform, line, "data\\fuzz.txt", list, 8);
    // The line rule with buffers of every small size.
    for (int bufferSize : {1, 2, 3, 4, 512}) {
        char buffer[512];
        std::size_t position = 0;
        int guard = 0;
        while (guard++ < 4096) {
            const std::size_t before = position;
            const int n = ReadTextLine(data, size, position, buffer, bufferSize);
            if (n < 0) break;
            Check(n < bufferSize, "a line is shorter than its buffer");
            Check(position > before || bufferSize < 3, "reading a line moves on");
            if (position == before) break;
        }
    }
}

// --- Settings --------------------------------------------------------------------------------

// The pause menu of the title, opened once: its buttons, sliders and pictures are shipped files
// and cost far more to load than the settings. Each input's settings are read into the session
// that shows it, the menu is put back as it was just opened, its sliders set from the volumes as
// opening sets them, and dragged about.
struct SettingsMenu {
    std::unique_ptr<RecordingPlatform> platform;
    std::unique_ptr<Session> s;
    std::unique_ptr<PauseMenu> menu;
    WidgetList opened;  // the menu's widgets as opening left them
};

SettingsMenu* settingsMenu = nullptr;

void StartSettings() {
    StartTree();
    ServeFromMemory(*tree);
    auto* v = new SettingsMenu;
    v->platform = MakePlatform(*tree);
    v->s = std::make_unique<Session>(*v->platform);
    v->menu = std::make_unique<PauseMenu>();
    Session& s = *v->s;
    // As start-up wires them.
    s.sounds.volumeSource = &s.settings.seVolume;
    s.music.volumeSource = &s.settings.bgmVolume;
    OpenPauseMenu(s, *v->menu, kSceneTitle);
    v->opened = s.pauseWidgets;
    settingsMenu = v;
}

void RunSettings(const std::uint8_t* data, std::size_t size) {
    Put("config.ini", data, size);
    SettingsMenu& v = *settingsMenu;
    Session& s = *v.s;
    LoadSettings(*v.platform, *v.platform, s.line, s.settings);
    // What the game writes reads back the same.
    {
        const std::string written = FormatSettings(s.settings);
        Put("config.ini", reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
        Settings again;
        LoadSettings(*v.platform, *v.platform, s.line, again);
        Check(again.seVolume == s.settings.seVolume && again.bgmVolume == s.settings.bgmVolume &&
                  again.fullScreen == s.settings.fullScreen &&
                  again.useDustEffect == s.settings.useDustEffect,
              "the settings read back what was written");
    }
    s.sounds.volume = EffectiveVolume(s.sounds.volumeSource);
    s.music.volume = EffectiveVolume(s.music.volumeSource);
    s.effects.dustEnabled = s.settings.useDustEffect;
    // The menu as opening leaves it, the music slider above the effect slider.
    PauseMenu& menu = *v.menu;
    menu.dim = 0.0f;
    menu.closing = false;
    menu.finished = false;
    menu.choice = PauseChoice::kResume;
    s.fade = ScreenFade{};
    s.pauseWidgets = v.opened;
    const int* volumes[] = {&s.settings.bgmVolume, &s.settings.seVolume};
    int slider = 0;
    for (ClickableWidget& w : s.pauseWidgets) {
        if (w.kind == kWidgetSlider && slider < 2) {
            SetSliderValue(w, static_cast<float>(*volumes[slider++]) / 255.0f);
        }
    }
    Check(slider == 2, "the pause menu has both sliders");
    // The pointer as the input read leaves it for widgets and scenes.
    for (const PointerStep& p : kPointerWalk) {
        s.input.left = p.left;
        s.input.mouseX = p.x == 512 ? 740 : p.x;
        s.input.mouseY = p.y == 384 ? 600 : p.y;
        UpdateWidgets(s.widgetPointer, s.pauseWidgets);
        DrawPauseMenu(s, menu, nullptr);
        UpdateMusicFade(s);
        v.platform->draws.clear();
        v.platform->soundCalls.clear();
    }
}

// --- Widgets ---------------------------------------------------------------------------------

void RunWidget(const std::uint8_t* data, std::size_t size) {
    Put("data\\clickableUI\\fuzz.txt", data, size);
    SessionRun run(*sessionMemory);
    Session& s = *run.s;
    bool enabled = true;
    int clicks = 0;
    ClickableWidget& w = AddWidget(s, s.sceneWidgets, 512, 384, "fuzz");
    w.onClick = [&clicks](ClickableWidget&) { ++clicks; };
    w.onHover = [](ClickableWidget&) {};
    w.isEnabled = [&enabled] { return enabled; };
    for (float value : {0.0f, 1.0f, 0.5f, 223.0f / 255.0f}) {
        SetSliderValue(w, value);
        for (const PointerStep& p : kPointerWalk) {
            run.Pointer(p.left, p.x, p.y);
            UpdateWidgets(s.widgetPointer, s.sceneWidgets);
            DrawWidgets(s, s.sceneWidgets);
            run.EndFrame();
        }
        enabled = !enabled;
    }
    ClearWidgets(s, s.sceneWidgets);
    Check(run.platform->LiveImageCount() == 0, "a cleared widget keeps no picture");
    run.Release();
}

// --- Fields, walls and dust -------------------------------------------------------------------

// A few units of the shipped kinds walking into the walls, from the middle and the edges.
void WalkIntoWalls(const WallGrid& walls) {
    UnitDef def;
    def.loaded = true;
    def.radius = 12.0f;
    for (int kind : {kUnitKindEnemy, kUnitKindPlayer}) {
        def.kind = kind;
        for (float x : {-20.0f, 0.0f, 4.0f, 511.0f, 1020.0f, 1030.0f}) {
            for (float y : {-20.0f, 0.0f, 4.0f, 383.0f, 764.0f, 790.0f}) {
                Unit u;
                InitUnit(&def, 1, u);
                u.pose.x = x;
                u.pose.y = y;
                for (int i = 0; i < 4; ++i) PushOutOfWalls(walls, u);
            }
        }
    }
    // Every cell on and just past the edges, where a look-up could stray out of the grid.
    for (int row : {-1, 0, 1, kWallRows - 2, kWallRows - 1, kWallRows}) {
        for (int column = -1; column <= kWallColumns; ++column) walls.at(column, row);
    }
    for (int row = -1; row <= kWallRows; ++row) {
        for (int column : {-1, 0, 1, kWallColumns - 2, kWallColumns - 1, kWallColumns}) {
            walls.at(column, row);
        }
    }
}

void Dust(SessionRun& run, int frames) {
    Session& s = *run.s;
    SpawnDust(s, s.effects, 512.0f, 384.0f, 1.0f, 1.0f, 1.0f);
    SpawnDust(s, s.effects, -50.0f, 900.0f, 3.0f, 0.5f, 0.8f);
    SpawnDustMote(s, s.effects, 100.0f, 100.0f);
    AddDustPush(s.effects, 200.0f, 200.0f, 2.0f);
    for (int i = 0; i < frames; ++i) {
        UpdateDust(s.effects);
        DrawDust(s, s.effects);
        run.EndFrame();
    }
}

void RunField(const std::uint8_t* data, std::size_t size) {
    Put("data\\gameDetail\\field\\fuzz.txt", data, size);
    Put("data\\gameDetail\\field\\fuzz.matData", data, size);
    SessionRun run(*sessionMemory);
    Session& s = *run.s;
    LoadField(s, s.effects, "fuzz", s.field);
    LoadWallGrid(s, s.walls, "fuzz");
    WalkIntoWalls(s.walls);
    for (int frame = 0; frame < 12; ++frame) {
        if (frame == 4) s.field.flashLevel = 255;  // as a script's flash sets it
        UpdateFieldBackground(s.field);
        DrawFieldBackLayers(s, s.field);
        DrawFieldFrontLayers(s, s.field);
        run.EndFrame();
    }
    Dust(run, 4);
    run.Release();
    Check(run.platform->LiveImageCount() == 0, "a field given back keeps no picture");
}

void RunDust(const std::uint8_t* data, std::size_t size) {
    Put("data\\gameDetail\\effectDust\\fuzz.txt", data, size);
    SessionRun run(*sessionMemory);
    Session& s = *run.s;
    LoadDustSettings(s, s.effects, "fuzz");
    // A burst may hold tens of thousands of motes; by the fourth frame the dead have been swept
    // out and the pushes have faded, and later frames only repeat the same sums.
    Dust(run, 4);
    s.effects.dustEnabled = false;  // the setting turned off: nothing new is made
    SpawnDustMote(s, s.effects, 1.0f, 1.0f);
    run.Release();
    Check(run.platform->LiveImageCount() == 0, "dust given back keeps no picture");
}

// --- Effects ---------------------------------------------------------------------------------

// The effect list of the shipped data holds every effect; the target lists a few of them and its
// own, so each input loads a small table.
void StartEffect() {
    StartSessionTree();
    const fs::path list = tree->data() / "gameDetail" / "effectGraphic" / "_slotList.txt";
    std::ifstream in(list, std::ios::binary);
    std::string shipped;
    std::string line;
    for (int i = 0; i < 3 && std::getline(in, line); ++i) shipped += line + "\n";
    in.close();
    WriteText(list, shipped + "fuzz\r\n");
    ServeFromMemory(*tree);
}

void RunEffect(const std::uint8_t* data, std::size_t size) {
    Put("data\\gameDetail\\effectGraphic\\fuzz.txt", data, size);
    SessionRun run(*sessionMemory);
    Session& s = *run.s;
    LoadEffectTable(s, s.effects);
    const EffectRef ref = FindEffectRef(s.effects, "fuzz");
    Pose pose;
    pose.x = 512.0f;
    pose.y = 384.0f;
    pose.heading = 1.0f;
    pose.speed = 2.0f;
    SpawnEffectRef(s, s.effects, ref, pose);
    SpawnEffect(s, s.effects, pose, ref.graphic, 40.0f);
    for (const EffectGraphic& e : s.effects.table) {
        if (!e.loaded) break;
        SpawnEffect(s, s.effects, pose, &e, 0.0f);
    }
    for (int frame = 0; frame < 40 && !s.effects.live.empty(); ++frame) {
        UpdateEffects(s.effects);
        DrawEffects(s, s.effects);
        run.EndFrame();
    }
    run.Release();
    Check(run.platform->LiveImageCount() == 0, "a released effect table keeps no picture");
}

// --- Pictures described by text: animations, strips, animation sets, meters ----------------

void StartGraphics() {
    StartServedSessionTree();
    // The described pictures themselves, faked as the shipped ones are.
    tree->pictures.push_back({"data\\graphic\\animation\\fuzz.png", 512, 512});
    tree->pictures.push_back({"data\\graphic\\div\\fuzz.png", 512, 512});
}

void RunGraphics(const std::uint8_t* data, std::size_t size) {
    Put("data\\graphic\\animation\\fuzz.txt", data, size);
    Put("data\\graphic\\div\\fuzz.txt", data, size);
    Put("data\\indicator\\stretchMeter\\fuzz.txt", data, size);
    SessionRun run(*sessionMemory);
    Session& s = *run.s;

    auto animation = std::make_unique<Animation>();
    LoadAnimation(s, "fuzz", *animation);
    AnimationPlayer player{animation.get(), 0, 0};
    for (int tick = 0; tick < 40; ++tick) {
        AdvanceAnimation(player);
        AnimationPlayedOut(player);
        DrawAnimationPlayer(s, player, 10.0f, 10.0f, 0.0f, 1.0f);
    }

    auto set = std::make_unique<AnimationSet>();
    LoadAnimationSet(s, *set, "fuzz");
    AnimationSetPlayer setPlayer{set.get(), 0, 0, 0, 0};
    for (float heading : {-1.0f, 0.0f, 0.8f, 1.6f, 2.4f, 3.2f, 4.0f, 4.8f, 5.6f, 6.3f, 100.0f}) {
        for (int tick = 0; tick < 6; ++tick) {
            AdvanceAnimationSet(setPlayer, heading);
            DrawAnimationSetPlayer(s, setPlayer, 10.0f, 10.0f);
            DrawAnimationSetPlayerHud(s, setPlayer, 10, 10);
        }
    }

    auto strip = std::make_unique<GridStrip>();
    LoadGridStrip(s, *strip, "fuzz");
    for (int cell = -1; cell <= kGridCells; ++cell) DrawGridCell(s, *strip, cell, 0.0f, 0.0f);
    DrawNumber(s, 1234567890123LL, 500.0f, 10.0f, 18, *strip, true);
    DrawNumberPadded(s, -5, 500.0f, 10.0f, 18, *strip);

    StretchMeter meter;
    LoadStretchMeter(s, "fuzz", meter);
    for (int value : {0, 50, 100, -5, INT_MAX, INT_MIN}) {
        for (int maximum : {100, 0, -1, INT_MAX}) {
            DrawStretchMeter(s, meter, 100, 100, value, maximum);
        }
    }
    run.EndFrame();

    FreeAnimation(s, *animation);
    FreeAnimationSet(s, *set);
    FreeGridStrip(s, *strip);
    FreeStretchMeter(s, meter);
    run.Release();
    Check(run.platform->LiveImageCount() == 0, "freed pictures are all given back");
}

// --- Story scripts ---------------------------------------------------------------------------

Reused<StoryShow>* storyMemory = nullptr;

void StartStory() {
    StartSessionTree();
    TrimWallGrids();
    ServeFromMemory(*tree);
    storyMemory = new Reused<StoryShow>;
}

void RunStory(const std::uint8_t* data, std::size_t size) {
    Put("data\\storyShow\\fuzz.txt", data, size);
    SessionRun run(*sessionMemory);
    Session& s = *run.s;
    StoryShow& story = storyMemory->Make();
    LoadStoryScript(s, story, "fuzz");
    SortStoryCommands(story);
    // A few frames, then every command comes due at once; at the end Escape is released.
    constexpr int kFrames = 6;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame == 3) story.frame = 0xFFFFFFF0u;
        s.input.escCounter = frame == kFrames - 1 ? -1 : 0;
        UpdateStoryShow(s, story);
        DrawStoryShow(s, story);
        run.EndFrame();
    }
    ResetStoryShow(s, story);
    storyMemory->Drop();
    ClearWallGrid(s.walls);
    run.Release();
    Check(run.platform->LiveImageCount() == 0, "a story show given back keeps no picture");
}

// --- Bosses ----------------------------------------------------------------------------------

// A boss, or a unit of the definitions target, fights on its own field: the effect, bullet and
// weapon tables and a tavik to aim at are loaded once (entering the main game for every input
// would cost thirty times the boss), and each input loads its files, brings what they describe,
// lets it run as the main game's tick does, then gives everything of it back.
struct CombatField {
    std::unique_ptr<RecordingPlatform> platform;
    std::unique_ptr<Session> s;
    std::unique_ptr<UnitWorld> world;
    WallGrid walls;
    UnitDef tavik;
    int images = 0;  // what the tables hold; an input given back leaves no more
    int switches = 0;
};

CombatField* combatField = nullptr;
Reused<Boss>* bossMemory = nullptr;

void StartCombatField() {
    StartTree();
    KeepUnitEffects(tree->data());
    ServeFromMemory(*tree);
    auto* f = new CombatField;
    f->platform = MakePlatform(*tree);
    f->s = std::make_unique<Session>(*f->platform);
    f->world = std::make_unique<UnitWorld>();
    Session& s = *f->s;
    UnitWorld& w = *f->world;
    LoadEffectTable(s, s.effects);
    LoadBulletDefs(s, s.effects, w.bulletDefs);
    LoadWeaponDefs(s, s.effects, w.bulletDefs, w.weapons);
    LoadWallGrid(s, f->walls, "stage1_reedmoor");
    LoadUnitDef(s, s.effects, w.weapons, f->tavik, "tavik");
    w.live.Reserve(kUnitReserve);
    f->images = f->platform->LiveImageCount();
    combatField = f;
}

// tavik on the field, where the units of an input aim.
void BringTavik(CombatField& f) {
    UnitWorld& w = *f.world;
    Pose at;
    at.x = 512.0f;
    at.y = 600.0f;
    w.players.tavikPresent = true;
    w.players.tavikDead = false;
    w.players.tavik = SpawnUnit(*f.s, f.s->effects, w, at, &f.tavik, 1);
}

// The field's frame as the main game's tick runs and draws it, less the characters' own steps;
// a boss steps between the bullets and the rest, as in the tick.
template <typename BossStep>
void PlayCombatFrame(CombatField& f, BossStep bossStep) {
    Session& s = *f.s;
    UnitWorld& w = *f.world;
    UnitContext units{s, s.effects, f.walls, w};
    UpdateUnits(s, s.effects, f.walls, w);
    UpdateBullets(units);
    bossStep();
    UpdateDust(s.effects);
    UpdateEffects(s.effects);
    DrawUnits(s, w);
    DrawUnitLifeBars(s, w);
    DrawBullets(s, w.bullets);
    DrawEffects(s, s.effects);
    f.platform->draws.clear();
    f.platform->soundCalls.clear();
}

// Everything an input brought onto the field, let go.
void ClearCombatField(CombatField& f) {
    UnitWorld& w = *f.world;
    w.live.Clear();
    w.bands = BandIndex{};
    w.bullets.live.Clear();
    w.bullets.releasedThisUpdate = 0;
    w.players = PlayerUnits{};
    ClearEffects(f.s->effects);
    ClearDust(f.s->effects);
}

void StartBoss() {
    StartCombatField();
    bossMemory = new Reused<Boss>;
}

void RunBoss(const std::uint8_t* data, std::size_t size) {
    Put("data\\gameDetail\\bossUnit\\fuzz.txt", data, size);
    CombatField& f = *combatField;
    Session& s = *f.s;
    UnitWorld& w = *f.world;
    UnitContext units{s, s.effects, f.walls, w};
    BossContext cx{units, [&f](bool) { ++f.switches; }};
    Boss& b = bossMemory->Make();
    LoadBoss(s, s.effects, w.weapons, b, "fuzz");
    BringTavik(f);
    Pose at;
    at.x = 512.0f;
    at.y = 150.0f;
    at.heading = 1.570795f;
    if (b.loaded) SpawnBoss(units, at, b);
    for (int frame = 0; frame < 24 && w.live.size() < 256; ++frame) {
        // The body is hurt now and then, and falls near the end.
        if (Unit* body = BossBody(w, b); body != nullptr && !body->dead) {
            if (frame == 18) {
                KillUnit(s, s.effects, w, *body, kPlayerVorsk);
            } else if (frame % 3 == 1) {
                DamageUnit(s, s.effects, w, 5, *body, kPlayerTavik);
            }
        }
        PlayCombatFrame(f, [&] {
            if (b.loaded) BossTick(cx, b);
        });
    }
    ClearCombatField(f);
    ResetBoss(s, b);
    bossMemory->Drop();
    Check(f.platform->LiveImageCount() == f.images, "a boss given back keeps no picture");
}

// --- Unit, weapon, bullet and stage files, each read on its own ------------------------------

// stage_unit_fuzz enters the whole main game for every input, which makes it slow; this target
// reads the same four files with the shipped tables already loaded. The bytes are a bullet, a
// weapon and a unit file named "fuzz" (loaded in that order into free slots of the tables, so
// the weapon can name the bullet and the unit the weapon), and a stage file read into a record.
// The unit is brought onto the field and fires at tavik for a few frames.
constexpr int kDefinitionFrames = 10;
constexpr std::size_t kDefinitionUnitLimit = 64;

template <typename Def, std::size_t N>
Def* FreeSlotOf(Def (&slots)[N]) {
    for (Def& d : slots) {
        if (!d.loaded) return &d;
    }
    return nullptr;
}

StageRecord* stageRecord = nullptr;

void StartDefinitions() {
    StartCombatField();
    stageRecord = new StageRecord;
}

void RunDefinitions(const std::uint8_t* data, std::size_t size) {
    for (const char* kind : {"bullet", "weapon", "unit", "stage"}) {
        Put(std::string("data\\gameDetail\\") + kind + "\\fuzz.txt", data, size);
    }
    CombatField& f = *combatField;
    Session& s = *f.s;
    UnitWorld& w = *f.world;
    BulletDef* bullet = FreeSlotOf(w.bulletDefs.defs);
    WeaponDef* weapon = FreeSlotOf(w.weapons.defs);
    UnitDef* unit = FreeSlotOf(w.defs);
    Check(bullet != nullptr && weapon != nullptr && unit != nullptr, "the tables have room");
    LoadBulletDef(s, s.effects, *bullet, "fuzz");
    LoadWeaponDef(s, s.effects, w.bulletDefs, *weapon, "fuzz");
    if (LoadUnitDef(s, s.effects, w.weapons, *unit, "fuzz") == 0) {
        BringTavik(f);
        Pose at;
        at.x = 400.0f;
        at.y = 300.0f;
        SpawnUnit(s, s.effects, w, at, unit, 3);
        for (int frame = 0; frame < kDefinitionFrames; ++frame) {
            if (w.live.size() >= kDefinitionUnitLimit) break;
            PlayCombatFrame(f, [] {});
        }
        ClearCombatField(f);
    }
    ReadStageFile(s, "fuzz", *stageRecord);
    ResetStageRecord(*stageRecord);
    ClearUnitDef(s, *unit);
    ResetWeaponDef(*weapon);
    ResetBulletDef(s, *bullet);
    Check(f.platform->LiveImageCount() == f.images, "definitions given back keep no picture");
}

// --- The tutorial's page list ----------------------------------------------------------------

void StartTutorial() {
    StartSessionTree();
    TrimWallGrids();
    ServeFromMemory(*tree);
}

void RunTutorial(const std::uint8_t* data, std::size_t size) {
    Put("data\\gameDetail\\tutorial\\pageList.txt", data, size);
    SessionRun run(*sessionMemory);
    Session& s = *run.s;
    auto tutorial = std::make_unique<TutorialState>();
    EnterTutorial(s, *tutorial);
    for (const PointerStep& p : kPointerWalk) {
        run.Pointer(p.left, p.x, p.y);
        UpdateTutorial(s, *tutorial);
        DrawTutorial(s, *tutorial);
        run.EndFrame();
    }
    for (int page = -1; page <= kTutorialPages; ++page) GoToPage(s, *tutorial, page);
    DrawTutorial(s, *tutorial);
    LeaveTutorial(s, *tutorial);
    ClearWallGrid(s.walls);
    run.Release();
    Check(run.platform->LiveImageCount() == 0, "the tutorial given back keeps no picture");
}

// --- The record file -------------------------------------------------------------------------

// The stage select shows the records: it is entered once (its pictures and buttons cost far more
// than the records), and each input's records are read into the session it shows, its choices
// worked out again and its arrows clicked through, so every combination's record is looked up.
struct RecordView {
    std::unique_ptr<RecordingPlatform> platform;
    std::unique_ptr<Session> s;
    std::unique_ptr<StageSelectState> select;
};

RecordView* recordView = nullptr;

void StartRecord() {
    StartTree();
    auto* v = new RecordView;
    v->platform = MakePlatform(*tree);
    v->s = std::make_unique<Session>(*v->platform);
    v->select = std::make_unique<StageSelectState>();
    EnterStageSelect(*v->s, *v->select);
    recordView = v;
}

// Presses and releases on the stage select's arrows (next and previous stage, harder and easier),
// then away.
constexpr PointerStep kArrowClicks[] = {
    {752, 260, 1},  {752, 260, -1}, {428, 480, 1},  {428, 480, -1}, {428, 480, 1},
    {428, 480, -1}, {428, 480, 1},  {428, 480, -1}, {272, 260, 1},  {272, 260, -1},
    {172, 480, 1},  {172, 480, -1}, {0, 0, 0},
};

void RunRecord(const std::uint8_t* data, std::size_t size) {
    Put(kRecordFileName, data, size);
    RecordView& v = *recordView;
    Session& s = *v.s;
    LoadRecordFile(*v.platform, s.records);
    // The table written as a file reads back as the same file.
    {
        std::vector<std::uint8_t> first(kRecordFileBytes);
        std::vector<std::uint8_t> second(kRecordFileBytes);
        EncodeRecords(s.records, first.data());
        auto again = std::make_unique<RecordTable>();
        DecodeRecords(first.data(), *again);
        EncodeRecords(*again, second.data());
        Check(first == second, "the records read back what was written");
    }
    // Every name the stage select builds, and more.
    StageChoice choice;
    for (choice.stageNumber = 0; choice.stageNumber <= kStageCount + 1; ++choice.stageNumber) {
        for (choice.difficulty = 1; choice.difficulty <= kDifficultyCount; ++choice.difficulty) {
            for (choice.playerMode = 0; choice.playerMode < kPlayerModeCount; ++choice.playerMode) {
                FindRecord(s.records, BuildStageName(choice).c_str());
            }
        }
    }
    StageSelectState& select = *v.select;
    select.current = StageChoice{};
    ComputeAvailability(s, select);
    for (const PointerStep& p : kArrowClicks) {
        s.input.left = p.left;
        s.input.mouseX = p.x;
        s.input.mouseY = p.y;
        UpdateStageSelect(s, select);
        DrawStageSelect(s, select);
        v.platform->draws.clear();
        v.platform->soundCalls.clear();
    }
    // A play filed: into its record, or a free one.
    FileResult(s.records, "stage1_easy", 1000, 10, true);
    FileResult(s.records, "fuzz", INT_MAX, INT_MIN, false);
    s.request = SceneRequest{};
}

// --- Pictures, sounds and music through the file layer ---------------------------------------

void StartPicture() {
    StartSessionTree();
    WriteText(tree->data() / "graphic" / "div" / "fuzz.txt", "#DATA\r\n4\r\n2\r\n2\r\n2\r\n2\r\n");
}

// A header may claim the largest picture there is; a buffer that large for every input would
// take the fuzzer's time for nothing.
constexpr long long kLargestDecodeInto = 1 << 20;

void RunPicture(const std::uint8_t* data, std::size_t size) {
    Put("data\\graphic\\plain\\fuzz.png", data, size);
    Put("data\\graphic\\div\\fuzz.png", data, size);
    RgbaImage image;
    if (DecodePng(data, size, image)) {
        Check(image.width >= 1 && image.height >= 1 && image.width <= kMaxImageSide &&
                  image.height <= kMaxImageSide,
              "a decoded picture has a size within the limits");
        Check(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4,
              "a decoded picture has all its pixels");
    }
    // The size alone, as a load reads it, and the pixels decoded into a buffer of that size, as
    // the first draw does; both agree with the whole decode.
    int width = 0;
    int height = 0;
    if (PngSize(data, size, width, height)) {
        Check(width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide,
              "a picture's size is within the limits");
        if (static_cast<long long>(width) * height <= kLargestDecodeInto) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
            if (DecodePngInto(data, size, width, height, pixels.data()) && !image.pixels.empty()) {
                Check(image.width == width && image.height == height && image.pixels == pixels,
                      "a picture decodes the same into its buffer");
            }
        }
    }
    SessionRun run(*sessionMemory);
    Session& s = *run.s;
    PlainImage plain;
    LoadPlainImage(s, plain, "fuzz");
    GridStrip strip;
    LoadGridStrip(s, strip, "fuzz");
    ImageHandle handles[kGridCells] = {};
    for (const GridLayout& l : {GridLayout{1, 1, 1, image.width, image.height},
                                GridLayout{4, 2, 2, image.width / 2, image.height / 2},
                                GridLayout{128, 16, 8, 1, 1}, GridLayout{3, 1, 3, 1, 1}}) {
        run.platform->LoadImageGrid("data\\graphic\\div\\fuzz.png", l.count, l.columns, l.rows,
                                    l.width, l.height, handles);
    }
    FreePlainImage(s, plain);
    FreeGridStrip(s, strip);
    run.platform->DeleteAllImages();
    run.Release();
}

AudioEngine* audio = nullptr;

void StartSound() {
    StartTree();
    audio = new AudioEngine(false);
}

// Loads the bytes as the game's sound layer does (read through the file layer, told apart by
// their contents), plays them over each other and with loops, and mixes a few blocks.
void PlaySound(const std::string& gamePath, const std::uint8_t* data, std::size_t size) {
    Put(gamePath, data, size);
    FileLayer files(tree->root);
    files.SetArchiveExtension("");
    std::vector<std::uint8_t> bytes;
    Check(files.ReadAll(gamePath.c_str(), bytes), "the sound file reads");
    const int handle = audio->Load(std::move(bytes));
    if (handle < 0) return;
    const int loopMs = size > 0 ? static_cast<int>(data[size - 1]) * 7 - 300 : 0;
    for (int play = 0; play < 4; ++play) {
        if (play == 1) audio->SetLoopPosition(loopMs, handle);
        if (play == 3) audio->SetLoopPosition(0, handle);
        audio->SetVolume(play * 100, handle);
        audio->Play(handle);
        audio->Pump(2048, nullptr);
        audio->IsPlaying(handle);
    }
    audio->Stop(handle);
    audio->Delete(handle);
    audio->Pump(64, nullptr);
}

void RunWav(const std::uint8_t* data, std::size_t size) {
    PcmSound pcm;
    if (DecodeWav(data, size, pcm)) {
        Check(pcm.channels == 1 || pcm.channels == 2, "a decoded sound has one or two channels");
        Check(pcm.samples.size() % static_cast<std::size_t>(pcm.channels) == 0,
              "a decoded sound has whole frames");
    }
    PlaySound("data\\audio\\se\\fuzz.wav", data, size);
}

void RunOgg(const std::uint8_t* data, std::size_t size) {
    PlaySound("data\\audio\\bgm\\fuzz.ogg", data, size);
}

// --- Input scripts ---------------------------------------------------------------------------

void RunInputScript(const std::uint8_t* data, std::size_t size) {
    const fs::path script = tree->root / "input.txt";
    WriteBytes(script, data, size);
    const std::string path = script.string();
    const char* argv[] = {"marrowfen", "--headless", "--seed", "3", "--input", path.c_str()};
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(6, argv, tree->root.string(), line, error)) return;
    // Every event at once, as a long run would meet them.
    {
        InputScript all;
        all.Reset(line.platform.inputEvents);
        InputSnapshot state;
        all.ApplyThrough(INT_MAX, state);
    }
    // The first frames as the game reads them; what it read is written as a replay that parses.
    RecordingPlatform platform(line.platform);
    InputState input;
    for (int frame = 0; frame < 64; ++frame) UpdateInput(platform, input);
    std::vector<InputEvent> replayed;
    Check(ParseInputScript(platform.InputRecording(), replayed, error), "a replay parses");
}

// --- The table -------------------------------------------------------------------------------

const Loader kLoaders[] = {
    {"tagged_file", &StartTree, &RunTaggedFile},
    {"settings", &StartSettings, &RunSettings},
    {"widget", &StartServedSessionTree, &RunWidget},
    {"field", &StartServedSessionTree, &RunField},
    {"dust", &StartServedSessionTree, &RunDust},
    {"effect", &StartEffect, &RunEffect},
    {"graphics", &StartGraphics, &RunGraphics},
    {"story", &StartStory, &RunStory},
    {"boss", &StartBoss, &RunBoss},
    {"definitions", &StartDefinitions, &RunDefinitions},
    {"tutorial", &StartTutorial, &RunTutorial},
    {"record", &StartRecord, &RunRecord},
    {"png", &StartPicture, &RunPicture},
    {"wav", &StartSound, &RunWav},
    {"ogg", &StartSound, &RunOgg},
    {"input_script", &StartTree, &RunInputScript},
};

}  // namespace

const Loader* FindLoader(const char* name) {
    for (const Loader& l : kLoaders) {
        if (std::strcmp(l.name, name) == 0) return &l;
    }
    return nullptr;
}

}  // namespace mf::fuzz
