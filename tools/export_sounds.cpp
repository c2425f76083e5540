// export_sounds: writes every synthesised sound effect as a 16-bit WAV file into a folder, so
// makers can listen to them, and prints each clip's length and levels.
//   export_sounds <folder>
// The folder is created when missing; files are named after the clips ("explosion_0.wav").
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "content/src/sound/SoundBank.h"
#include "content/src/sound/WavWriter.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"

namespace {

double Decibels(double level) {
    return level > 0 ? 20.0 * std::log10(level) : -INFINITY;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "export_sounds: cannot create '%s': %s\n", folder.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    SoundBank::RegisterAll();
    int failures = 0;
    for (const std::string& name : SoundBank::Names()) {
        std::shared_ptr<AudioClip> clip = Assets::Get<AudioClip>(name);
        std::filesystem::path file =
            folder / (std::filesystem::path(name).filename().string() + ".wav");
        if (!clip || clip->Empty() || !WavWriter::Write(*clip, file)) {
            std::fprintf(stderr, "export_sounds: failed on %s\n", name.c_str());
            ++failures;
            continue;
        }
        double peak = 0, sum = 0;
        for (int16_t s : clip->Pcm()) {
            double v = s / 32768.0;
            peak = std::max(peak, std::abs(v));
            sum += v * v;
        }
        double rms = std::sqrt(sum / double(clip->Pcm().size()));
        std::printf("%-28s %5.3f s  peak %6.2f dBFS  rms %6.2f dBFS\n", file.string().c_str(),
                    clip->Length(), Decibels(peak), Decibels(rms));
    }
    return failures == 0 ? 0 : 1;
}
