#include "engine/platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/assets/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

void PutLe32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void PutLe16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// The 44-byte header of a 16-bit PCM WAV with `frames` frames.
void WavHeader(unsigned char* h, int64_t frames, int rate, int channels) {
  uint32_t data = static_cast<uint32_t>(std::min<int64_t>(frames * channels * 2, 0xFFFFFFF0u - 36));
  std::memcpy(h, "RIFF", 4);
  PutLe32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutLe32(h + 16, 16);
  PutLe16(h + 20, 1);
  PutLe16(h + 22, static_cast<uint16_t>(channels));
  PutLe32(h + 24, static_cast<uint32_t>(rate));
  PutLe32(h + 28, static_cast<uint32_t>(rate * channels * 2));
  PutLe16(h + 32, static_cast<uint16_t>(channels * 2));
  PutLe16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  PutLe32(h + 40, data);
}

constexpr int kFrameBytes = MixerAudio::kChannels * 2;  // 16-bit stereo
constexpr auto kMixerWait = std::chrono::seconds(10);   // a mixer that stops answering

}  // namespace

MixerAudio::~MixerAudio() { Close(); }

bool MixerAudio::OpenDevice(const std::string& recordFile) {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); the game plays silently");
    return false;
  }
  sdlStarted_ = true;
  lockstep_ = false;
  return OpenMixer(recordFile);
}

bool MixerAudio::OpenRecorder(const std::string& recordFile) {
  if (open_) return true;
  if (recordFile.empty()) {
    Log::Warning("Audio: the recorder needs a file to write");
    return false;
  }
  // The disk driver takes no device and, with no delay, mixes as fast as it is let. The hint
  // overrides SDL_AUDIODRIVER from the environment for this one start.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
  SDL_LogPriority oldLog = SDL_LogGetPriority(SDL_LOG_CATEGORY_AUDIO);
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);  // it announces itself loudly
  int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (rc != 0) {
    SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, oldLog);
    Log::Warning(std::string("Audio: cannot start the recorder (") + SDL_GetError() + ")");
    return false;
  }
  sdlStarted_ = true;
  lockstep_ = true;
  bool ok = OpenMixer(recordFile);
  SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, oldLog);
  return ok;
}

bool MixerAudio::OpenMixer(const std::string& recordFile) {
  auto fail = [&](const std::string& line) {
    Log::Warning(line);
    if (wav_) std::fclose(wav_);
    wav_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlStarted_ = false;
    return false;
  };
  if (!recordFile.empty()) {
    wav_ = std::fopen(recordFile.c_str(), "wb");
    if (!wav_) return fail("Audio: cannot write the recording " + recordFile + ": " + std::strerror(errno));
    unsigned char header[44];
    WavHeader(header, 0, kRate, kChannels);
    std::fwrite(header, 1, sizeof header, wav_);
  }
  Mix_Init(MIX_INIT_OGG);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    startFrame_ = mixedFrames_ = gameFrames_ = GameFrame();
    writtenFrames_ = wavFrames_ = 0;
    finalFrames_ = -1;
    queue_.clear();
    blocks_.clear();
    blockPeak_ = blockSum_ = 0;
    blockFill_ = 0;
    chunkFrames_ = 0;
  }
  // The format is fixed (no changes allowed): SDL converts to whatever the device wants.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBlockFrames, nullptr, 0) != 0)
    return fail(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "); the game plays silently");
  Mix_AllocateChannels(kVoices);
  std::fill(std::begin(owner_), std::end(owner_), 0);
  channelOf_.clear();
  // The pacing hook goes in last: once it is in, the mixing thread waits for the game while it
  // holds the device lock, which every further hook call takes (hooked the other way round, the
  // game could wait for that lock for ever). PostMix leaves alone the blocks mixed before it.
  if (wav_) Mix_SetPostMix(&MixerAudio::PostMix, this);
  if (lockstep_) Mix_HookMusic(&MixerAudio::PreMix, this);
  open_ = true;
  return true;
}

void MixerAudio::Close() {
  if (!open_) return;
  if (lockstep_) {
    // Mix what the game has played so far, then let the mixing thread run free.
    std::unique_lock<std::mutex> lock(mutex_);
    finalFrames_ = gameFrames_;
    cv_.notify_all();
    if (wav_ && !cv_.wait_for(lock, kMixerWait, [&] { return startFrame_ + writtenFrames_ >= finalFrames_; }))
      Log::Warning("Audio: the recorder stopped before the end of the game");
  }
  Mix_HookMusic(nullptr, nullptr);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  Mix_CloseAudio();
  Mix_Quit();  // the Ogg decoder loaded by Mix_Init
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sdlStarted_ = false;
  if (wav_) {
    unsigned char header[44];
    WavHeader(header, wavFrames_, kRate, kChannels);
    std::fseek(wav_, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof header, wav_);
    std::fclose(wav_);
    wav_ = nullptr;
  }
  voiceEnds_.clear();
  open_ = false;
}

int64_t MixerAudio::GameFrame() const { return std::llround(Time::unscaledTime() * kRate); }

Mix_Chunk* MixerAudio::Load(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  std::string path = clip.rfind("Sound/", 0) == 0 ? clip : "Sound/" + clip;
  auto report = [&](const std::string& line) -> Mix_Chunk* {
    if (reported_.insert(clip).second) Log::Warning(line);
    return nullptr;
  };
  const AudioClip* info = AudioClips::Load(path);
  if (!info) return report("Audio: no sound file for " + path);
  std::string ext = std::filesystem::path(info->file).extension().string();
  if (ext != ".wav" && ext != ".ogg")
    return report("Audio: cannot play " + info->file + ": only WAV and Ogg Vorbis sounds are supported");
  std::string error;
  Mix_Chunk* chunk = lockstep_ ? LoadOnMixer(info->file, error) : Mix_LoadWAV(info->file.c_str());
  if (!lockstep_ && !chunk) error = Mix_GetError();
  if (!chunk) return report("Audio: cannot decode " + info->file + " (" + error + ")");
  chunks_[clip] = chunk;
  return chunk;
}

// Loading takes the mixer's lock, which the mixing thread holds while it waits for the game: in
// lock-step the mixing thread loads for us.
Mix_Chunk* MixerAudio::LoadOnMixer(const std::string& file, std::string& error) {
  std::unique_lock<std::mutex> lock(mutex_);
  load_ = {file, false, nullptr, ""};
  cv_.notify_all();
  if (!cv_.wait_for(lock, kMixerWait, [&] { return load_.done; })) {
    load_ = {};
    error = "the mixer does not answer";
    return nullptr;
  }
  error = load_.error;
  Mix_Chunk* chunk = load_.chunk;
  load_ = {};
  return chunk;
}

double MixerAudio::ClipLength(const std::string& clip) {
  if (!open_) return 0.0;
  Mix_Chunk* chunk = Load(clip);
  return chunk ? static_cast<double>(chunk->alen) / (kFrameBytes * kRate) : 0.0;
}

int MixerAudio::Play(const std::string& clip, float volume, bool loop) {
  if (!open_) return 0;
  Mix_Chunk* chunk = Load(clip);
  if (!chunk || chunk->alen == 0) return 0;
  double now = Time::unscaledTime();
  if (voiceEnds_.size() > 256) std::erase_if(voiceEnds_, [&](const auto& v) { return v.second <= now; });
  int id = nextVoice_++;
  voiceEnds_[id] =
      loop ? std::numeric_limits<double>::infinity() : now + static_cast<double>(chunk->alen) / (kFrameBytes * kRate);
  Submit({GameFrame(), Command::Kind::Play, id, chunk, std::clamp(volume, 0.f, 1.f), loop});
  return id;
}

void MixerAudio::Stop(int voice) {
  if (!open_ || !voiceEnds_.erase(voice)) return;
  Submit({GameFrame(), Command::Kind::Stop, voice, nullptr, 0.f, false});
}

void MixerAudio::SetVolume(int voice, float volume) {
  if (!open_ || !voiceEnds_.count(voice)) return;
  Submit({GameFrame(), Command::Kind::Volume, voice, nullptr, std::clamp(volume, 0.f, 1.f), false});
}

bool MixerAudio::IsPlaying(int voice) const {
  auto it = voiceEnds_.find(voice);
  return it != voiceEnds_.end() && Time::unscaledTime() < it->second;
}

void MixerAudio::Submit(const Command& c) {
  if (!lockstep_) {
    Apply(c);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(c);
}

void MixerAudio::Apply(const Command& c) {
  int vol = static_cast<int>(std::lround(c.volume * MIX_MAX_VOLUME));
  auto channel = [&]() -> int {
    auto it = channelOf_.find(c.voice);
    return it != channelOf_.end() && owner_[it->second] == c.voice ? it->second : -1;
  };
  switch (c.kind) {
    case Command::Kind::Play: {
      int ch = 0;
      while (ch < kVoices && Mix_Playing(ch)) ++ch;
      if (ch == kVoices) return;  // every channel busy: this voice is not heard
      if (owner_[ch]) channelOf_.erase(owner_[ch]);
      Mix_Volume(ch, vol);
      if (Mix_PlayChannel(ch, c.chunk, c.loop ? -1 : 0) < 0) return;
      owner_[ch] = c.voice;
      channelOf_[c.voice] = ch;
      break;
    }
    case Command::Kind::Stop:
      if (int ch = channel(); ch >= 0) {
        Mix_HaltChannel(ch);
        owner_[ch] = 0;
        channelOf_.erase(c.voice);
      }
      break;
    case Command::Kind::Volume:
      if (int ch = channel(); ch >= 0) Mix_Volume(ch, vol);
      break;
  }
}

void MixerAudio::Advance(double now) {
  if (!open_ || !lockstep_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  gameFrames_ = std::max<int64_t>(gameFrames_, std::llround(now * kRate));
  cv_.notify_all();
}

// Runs on the mixing thread before each block: waits until the game has passed the block's end,
// then starts, stops and turns what the game asked for within it.
void MixerAudio::PreMix(void* self, uint8_t* stream, int len) {
  auto* me = static_cast<MixerAudio*>(self);
  std::memset(stream, 0, static_cast<size_t>(len));
  int frames = len / kFrameBytes;
  std::vector<Command> due;
  {
    std::unique_lock<std::mutex> lock(me->mutex_);
    me->chunkFrames_ = frames;
    int64_t end = me->mixedFrames_ + frames;
    me->cv_.notify_all();  // a reader of the level may be waiting for this thread to stop here
    for (;;) {
      me->cv_.wait(lock, [&] {
        return me->gameFrames_ >= end || me->finalFrames_ >= 0 || (!me->load_.file.empty() && !me->load_.done);
      });
      if (me->load_.file.empty() || me->load_.done) break;
      me->load_.chunk = Mix_LoadWAV(me->load_.file.c_str());
      if (!me->load_.chunk) me->load_.error = Mix_GetError();
      me->load_.done = true;
      me->cv_.notify_all();
    }
    while (!me->queue_.empty() && me->queue_.front().frame < end) {
      due.push_back(me->queue_.front());
      me->queue_.pop_front();
    }
    me->mixedFrames_ = end;
  }
  for (const Command& c : due) me->Apply(c);
}

// Runs on the mixing thread after each block: writes it to the recording and keeps its loudness.
void MixerAudio::PostMix(void* self, uint8_t* stream, int len) {
  auto* me = static_cast<MixerAudio*>(self);
  const auto* s = reinterpret_cast<const int16_t*>(stream);
  int frames = len / kFrameBytes;
  std::lock_guard<std::mutex> lock(me->mutex_);
  if (me->lockstep_) {
    // Only what PreMix let through: none of a block mixed before it was hooked, and nothing past
    // the end of the game once it is over.
    int64_t paced = me->mixedFrames_ - me->startFrame_ - me->writtenFrames_;
    if (me->finalFrames_ >= 0) paced = std::min(paced, me->finalFrames_ - me->startFrame_ - me->writtenFrames_);
    frames = static_cast<int>(std::clamp<int64_t>(paced, 0, frames));
  }
  if (frames > 0 && me->wav_) {
    std::fwrite(s, kFrameBytes, static_cast<size_t>(frames), me->wav_);
    me->wavFrames_ += frames;
  }
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < kChannels; ++c) {
      double v = s[f * kChannels + c] / 32768.0;
      me->blockPeak_ = std::max(me->blockPeak_, std::abs(v));
      me->blockSum_ += v * v;
    }
    if (++me->blockFill_ == kBlockFrames) {
      me->blocks_.push_back({static_cast<float>(me->blockPeak_), me->blockSum_});
      me->blockPeak_ = me->blockSum_ = 0;
      me->blockFill_ = 0;
    }
  }
  me->writtenFrames_ += frames;
  me->cv_.notify_all();
}

bool MixerAudio::RecordedLevel(double from, double to, Level& out) {
  if (!open_ || !wav_) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  if (lockstep_) {
    // Let the mixer catch up with the game: it stops at the last block the game has passed.
    cv_.wait_for(lock, kMixerWait, [&] {
      return chunkFrames_ > 0 && startFrame_ + writtenFrames_ == mixedFrames_ &&
             mixedFrames_ + chunkFrames_ > gameFrames_;
    });
  }
  auto index = [&](double t) {
    return std::clamp<int64_t>((std::llround(t * kRate) - startFrame_) / kBlockFrames, 0,
                               static_cast<int64_t>(blocks_.size()));
  };
  int64_t a = index(from), b = index(to);
  out = {};
  double sum = 0;
  for (int64_t i = a; i < b; ++i) {
    out.peak = std::max(out.peak, blocks_[i].peak);
    sum += blocks_[i].sumSquares;
  }
  out.seconds = static_cast<double>((b - a) * kBlockFrames) / kRate;
  if (b > a) out.rms = static_cast<float>(std::sqrt(sum / (static_cast<double>(b - a) * kBlockFrames * kChannels)));
  return true;
}

}  // namespace eng
