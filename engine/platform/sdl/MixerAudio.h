#pragma once
// Sound through SDL2_mixer: clips are the game's "Sound/<name>" resources (WAV or Ogg Vorbis),
// loaded on first play and kept; each voice plays on a mixer channel of its own.
//
// Two ways to run:
// - OpenDevice: the default sound device, in real time. With a file, everything played is also
//   written to that WAV as it goes out.
// - OpenRecorder: no sound device at all (SDL's disk driver into nothing). The mixer runs in step
//   with the game's unscaled clock (Advance): a block of sound is mixed only once the game has
//   passed its end, and every play, stop and volume change is applied at the block its game time
//   falls in. The recording is the same run after run, however fast the game steps.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AudioBackend.h"

struct Mix_Chunk;

namespace eng {

class MixerAudio : public AudioBackend {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBlockFrames = 1024;
  static constexpr int kVoices = 32;

  MixerAudio() = default;
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // False (with a warning) when there is no device or the file cannot be written.
  bool OpenDevice(const std::string& recordFile = "");
  bool OpenRecorder(const std::string& recordFile);
  // Mixes what the game has played up to its clock, finishes the recording and closes.
  void Close();
  bool isOpen() const { return open_; }
  bool recording() const { return wav_ != nullptr; }

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Advance(double now) override;
  bool RecordedLevel(double from, double to, Level& out) override;

  // The clip's length in seconds; 0 when it cannot be loaded.
  double ClipLength(const std::string& clip);

 private:
  struct Command {
    int64_t frame;  // game time in output frames
    enum class Kind { Play, Stop, Volume } kind;
    int voice;
    Mix_Chunk* chunk;
    float volume;
    bool loop;
  };
  struct Block {
    float peak;
    double sumSquares;
  };

  Mix_Chunk* Load(const std::string& clip);
  Mix_Chunk* LoadOnMixer(const std::string& file, std::string& error);
  bool OpenMixer(const std::string& recordFile);
  void Submit(const Command& c);
  void Apply(const Command& c);  // on the mixing side
  static void PreMix(void* self, uint8_t* stream, int len);
  static void PostMix(void* self, uint8_t* stream, int len);
  int64_t GameFrame() const;

  bool open_ = false;
  bool lockstep_ = false;
  bool sdlStarted_ = false;
  std::FILE* wav_ = nullptr;
  int64_t wavFrames_ = 0;

  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> reported_;
  // Game side: when each voice ends on the unscaled clock (loops: never).
  std::map<int, double> voiceEnds_;
  int nextVoice_ = 1;

  // Mixing side: which voice owns each channel.
  int owner_[kVoices] = {};
  std::map<int, int> channelOf_;

  // Lock-step state, shared between the game and the mixing thread.
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Command> queue_;
  int64_t gameFrames_ = 0;     // the game's clock
  int64_t mixedFrames_ = 0;    // frames handed to the mixer so far
  int64_t finalFrames_ = -1;   // set when closing: mix up to here and stop waiting
  int64_t writtenFrames_ = 0;  // frames written to the recording
  int64_t startFrame_ = 0;     // game frame of the recording's first frame
  int chunkFrames_ = 0;        // frames the mixer asks for at a time
  struct LoadRequest {
    std::string file;
    bool done = false;
    Mix_Chunk* chunk = nullptr;
    std::string error;
  } load_;                     // a clip the game waits for the mixing thread to load
  std::vector<Block> blocks_;  // loudness of each recorded block of kBlockFrames
  double blockPeak_ = 0, blockSum_ = 0;
  int blockFill_ = 0;
};

}  // namespace eng
