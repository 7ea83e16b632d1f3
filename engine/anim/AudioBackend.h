#pragma once
// Where sound goes. AudioSource talks to this interface only; the desktop front end installs a
// real one, tests and the headless runner keep the null backend, which plays nothing and
// remembers what was asked for.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a clip by name ("Sound/<name>" in the assets); returns a voice id above 0, or 0 when
  // it cannot play.
  virtual int Play(const std::string& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;

  // The game's unscaled clock has reached `now` seconds (the host calls it after every frame). A
  // backend that mixes in step with the game (the headless recorder) mixes up to there.
  virtual void Advance(double now) { (void)now; }

  // Loudness of what was recorded between two times of the unscaled clock, 0 to 1 of full scale.
  struct Level {
    float peak = 0.f;
    float rms = 0.f;
    double seconds = 0.0;  // how much of the span is recorded
  };
  // False when this backend records nothing.
  virtual bool RecordedLevel(double from, double to, Level& out) {
    (void)from;
    (void)to;
    (void)out;
    return false;
  }

  static AudioBackend& Get();
  // nullptr puts the null backend back.
  static void Set(std::shared_ptr<AudioBackend> backend);
};

class NullAudioBackend : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    float volume;
    bool loop;
  };

  int Play(const std::string& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

  // A clip that does not loop plays for its length on the unscaled clock (1 s unless told).
  void SetClipLength(const std::string& clip, float seconds) { lengths_[clip] = seconds; }
  // The clips asked for, oldest first (the most recent few thousand).
  const std::vector<Played>& played() const { return played_; }
  float VolumeOf(int voice) const;
  // Voices cut off while still sounding.
  int stopCount() const { return stops_; }
  void Clear();

 private:
  struct Voice {
    int id;
    float volume;
    bool loop;
    double endsAt;
  };
  // The voice with this id, or nullptr.
  const Voice* Find(int id) const;
  Voice* Find(int id) { return const_cast<Voice*>(std::as_const(*this).Find(id)); }
  std::vector<Played> played_;
  // By id, which only grows: a new voice goes last, and the list keeps its room.
  std::vector<Voice> voices_;
  // Ended voices are forgotten when the list reaches this size.
  static constexpr size_t kFirstSweep = 64;
  size_t sweepAt_ = kFirstSweep;
  std::map<std::string, float> lengths_;
  int nextVoice_ = 1;
  int stops_ = 0;
};

}  // namespace eng
