// TNimbraDraw::PlayMovie: a movie's pictures over the screen and its sound through the mixer.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "player/audio/Sonvale.h"
#include "player/core/Paths.h"
#include "player/core/PlayLog.h"
#include "player/engine/NimbraDraw.h"

namespace qav {

namespace {

// How far the sound is decoded ahead of the picture, so the mixer never runs dry.
constexpr double kSoundLeadMs = 250.0;
// A picture is due when its time is at most this much after the frame's.
constexpr double kDueSlackMs = 0.5;
// Frames the movie's end waits for queued sound that does not drain (a stalled device).
constexpr int kStalledSoundFrames = 120;
// The longest a picture stays before the next is shown, whatever the file's time stamps say.
constexpr double kMaxPictureGapMs = 5000.0;
// Rectangle corners further out than this show nothing of the movie anyway.
constexpr int kMaxOffset = 4096;

// Copies a picture of size (width, height) to (left, top) of `board`, clipped.
void DrawPicture(TNimbraBoard& board, const std::vector<uint16_t>& picture, int left, int top, int width,
                 int height) {
  if (picture.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return;
  const int x0 = std::max(left, 0), x1 = std::min(left + width, board.Width());
  const int y0 = std::max(top, 0), y1 = std::min(top + height, board.Height());
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) {
    const uint16_t* source = picture.data() + static_cast<size_t>(y - top) * static_cast<size_t>(width) + (x0 - left);
    std::copy(source, source + (x1 - x0), board.Row(y) + x0);
  }
}

// Ends a movie however PlayMovie is left: its sound stops, the board shows again, and the
// time spent is not counted as lag.
class TMovieEnd {
public:
  explicit TMovieEnd(std::function<void()> end) : end_(std::move(end)) {}
  ~TMovieEnd() {
    try {
      end_();
    } catch (...) {
      // Leaving already; showing the board again is all that could fail.
    }
  }
  TMovieEnd(const TMovieEnd&) = delete;
  TMovieEnd& operator=(const TMovieEnd&) = delete;

private:
  std::function<void()> end_;
};

}  // namespace

void TNimbraDraw::PlayMovie(const std::string& path, int left, int top, int width, int height) {
  if (!UseMovie || !MakeMovie) return;
  std::unique_ptr<platform::MovieDecoder> movie = MakeMovie();
  if (!movie) return;
  std::string why;
  if (!movie->Open(path, &why)) throw EMovieError(why);
  if (width < 1 || height < 1) {
    width = movie->Width();
    height = movie->Height();
  }
  width = std::clamp(width, 1, platform::kMaxMovieSide);
  height = std::clamp(height, 1, platform::kMaxMovieSide);
  left = std::clamp(left, -kMaxOffset, kMaxOffset);
  top = std::clamp(top, -kMaxOffset, kMaxOffset);
  movie->SetOutputSize(width, height);

  // The screen as it was, with the movie's picture drawn over it.
  TNimbraBoard screen(Board.Width(), Board.Height());
  screen.CopyBoard(0, 0, Board, Board.BoundsRect());
  movieRect_ = RectXYWH(left, top, width, height);
  playing_ = true;
  movieScreen_ = &screen;
  const bool withSound = SonvaleStartMovieSound();
  std::function<void(const platform::Event&)> onEvent = OnEvent;  // the game's own, back at the end
  int64_t shown = 0;  // frames presented
  TMovieEnd end([this, &shown, &path, &onEvent] {
    OnEvent = std::move(onEvent);
    LogEvent("movie", {{"file", UserText(std::filesystem::path(path).filename().string())}, {"frames", shown}});
    playing_ = false;
    movieScreen_ = nullptr;
    SonvaleStopMovieSound();
    movieRect_ = TRect{};
    Present();
    ResetTiming();
  });
  // While another program is active, WaitFrame stands still and the movie's pictures with
  // it; its sound is held too, from the loss of the focus until the focus comes back.
  OnEvent = [onEvent](const platform::Event& e) {
    if (e.type == platform::EventType::FocusLost) SonvalePauseMovieSound(true);
    if (e.type == platform::EventType::FocusGained) SonvalePauseMovieSound(false);
    if (onEvent) onEvent(e);
  };
  if (!active_) SonvalePauseMovieSound(true);

  std::vector<uint16_t> picture;
  std::vector<uint16_t> next;
  std::vector<int16_t> sound;
  double nextTime = 0.0;
  double shownTime = 0.0;
  bool haveNext = movie->NextPicture(next, nextTime);
  nextTime = std::min(nextTime, kMaxPictureGapMs);
  const double pictureMs = 1000.0 / movie->FramesPerSecond();
  size_t lastQueued = 0;
  int stalledFrames = 0;
  for (int64_t frame = 0;; ++frame) {
    const double now = static_cast<double>(frame) * frameInterval_;
    // The latest picture due by now (pictures of a faster movie than the game are passed).
    bool changed = false;
    while (haveNext && nextTime <= now + kDueSlackMs) {
      picture.swap(next);
      shownTime = nextTime;
      changed = true;
      haveNext = movie->NextPicture(next, nextTime);
      nextTime = std::min(nextTime, shownTime + kMaxPictureGapMs);
    }
    if (changed) DrawPicture(screen, picture, left, top, width, height);
    movie->DecodeSoundUntil(now + kSoundLeadMs);
    sound.clear();
    movie->TakeSound(sound);
    if (withSound && !sound.empty()) SonvaleQueueMovieSound(sound);

    const bool picturesDone = !haveNext && now >= shownTime + pictureMs - kDueSlackMs;
    const size_t queued = withSound ? SonvaleMovieSoundQueued() : 0;
    stalledFrames = queued != 0 && queued == lastQueued ? stalledFrames + 1 : 0;
    lastQueued = queued;
    // The sound is over when the file has no more and what was queued has played (or the
    // device stopped taking it); after the pictures, a frame that brings no sound ends it too.
    const bool noMoreSound = movie->SoundEnded() || (picturesDone && sound.empty());
    const bool soundDone = noMoreSound && (queued == 0 || stalledFrames >= kStalledSoundFrames);
    if (picturesDone && soundDone) break;
    Present();
    ++shown;
    WaitFrame();
  }
}

}  // namespace qav
