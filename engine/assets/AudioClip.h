#pragma once
// Sound resources by path ("Sound/click" finds Sound/click.wav, .ogg, .mp3 or .flac). A clip is
// the file and what its header tells; the audio backend decodes and plays it.
#include <string>
#include <string_view>

namespace eng {

struct AudioClip {
  std::string name;     // file name without folder and extension
  std::string file;     // full file path
  double length = 0.0;  // seconds; 0 when the format's header does not tell
  int sampleRate = 0;
  int channels = 0;
};

class AudioClips {
 public:
  // The cached clip; nullptr when no sound file exists for the path.
  static const AudioClip* Load(std::string_view path);
  static void ClearCache();
};

}  // namespace eng
