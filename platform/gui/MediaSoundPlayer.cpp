/*
 * Plays one opened file either through QMediaPlayer or, for MIDI, through a synthesiser whose
 * samples an audio sink pulls. open() only decides which route the file takes, and play() follows
 * it. The MIDI route is built at the first play of a MIDI file: the sink reads from
 * MidiPullDevice, which renders from the synthesiser. Those three objects are created together, so
 * a synthesiser implies a sink.
 */
#include "platform/gui/MediaSoundPlayer.h"

#include "platform/audio/MidiSynth.h"
#include "platform/gui/SilentSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace znannia {

namespace {

constexpr int kMidiSampleRate = 44100;
constexpr int kMidiChannels = 2;
// Two channels of 16-bit samples make 4 bytes a frame.
constexpr int kBytesPerFrame = kMidiChannels * 2;

bool isMidiFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".mid" || ext == ".midi";
}

} // namespace

/// The synthesiser's samples as a stream the audio sink pulls; it ends with the music.
class MidiPullDevice final : public QIODevice {
  public:
    explicit MidiPullDevice(MidiSynth& synth) : m_synth(synth) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        // While music plays, one second of sound is reported as waiting: 44100 * 4 = 176400 bytes.
        return (m_synth.playing() ? kMidiSampleRate * kBytesPerFrame : 0) + QIODevice::bytesAvailable();
    }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Only whole frames are rendered: a request for 4098 bytes gives 1024 frames, or 4096
        // bytes. A request below one frame, or one after the music has ended, reads nothing.
        const qint64 frames = maxSize / kBytesPerFrame;
        if (frames <= 0 || !m_synth.playing()) return 0;
        const int written = m_synth.render(
            std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(data), static_cast<std::size_t>(frames * kMidiChannels)));
        return static_cast<qint64>(written) * kBytesPerFrame;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    MidiSynth& m_synth;
};

MediaSoundPlayer::MediaSoundPlayer()
    : m_output(std::make_unique<QAudioOutput>()), m_player(std::make_unique<QMediaPlayer>()) {
    // The player gets a plain pointer; m_output is declared before m_player and so is destroyed
    // after it.
    m_player->setAudioOutput(m_output.get());
}

MediaSoundPlayer::~MediaSoundPlayer() {
    if (m_sink) m_sink->stop();
}

// Builds the MIDI route once. A failure is remembered and not tried again for the life of this
// player.
bool MediaSoundPlayer::prepareMidi() {
    if (m_synth) return true;
    if (m_midiUnavailable) return false;
    // Set ahead of the checks so that each early return leaves it set; only the end of a full
    // setup clears it.
    m_midiUnavailable = true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(kMidiSampleRate);
    format.setChannelCount(kMidiChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format)) return false;
    const std::optional<std::filesystem::path> font = findGeneralMidiSoundFont();
    if (!font) return false;
    auto synth = std::make_unique<MidiSynth>(*font, kMidiSampleRate);
    if (!synth->ready()) return false;
    m_synth = std::move(synth);
    m_midiSource = std::make_unique<MidiPullDevice>(*m_synth);
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_midiUnavailable = false;
    return true;
}

bool MediaSoundPlayer::open(const std::filesystem::path& file) {
    stop();
    std::error_code ec;
    // Cleared before the file check, so after a failed open play() does nothing and the previous
    // file is released.
    m_opened = Opened::Nothing;
    m_player->setSource(QUrl());
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    m_file = file;
    if (isMidiFile(file)) {
        m_opened = Opened::Midi;
    } else {
        m_opened = Opened::Media;
        m_player->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    }
    return true;
}

void MediaSoundPlayer::play() {
    switch (m_opened) {
    case Opened::Nothing:
        return;
    case Opened::Media:
        m_player->setPosition(0);
        m_player->play();
        return;
    case Opened::Midi:
        if (!prepareMidi()) return;
        // The sink is stopped before the synthesiser starts over, so playing again begins from the
        // start of the file.
        m_sink->stop();
        if (m_synth->start(m_file)) m_sink->start(m_midiSource.get());
        return;
    }
}

void MediaSoundPlayer::stop() {
    m_player->stop();
    if (m_sink) m_sink->stop();
    if (m_synth) m_synth->stop();
}

bool MediaSoundPlayer::isPlaying() const {
    // m_sink needs no check of its own, because prepareMidi sets it whenever it sets m_synth.
    if (m_opened == Opened::Midi) return m_synth && m_synth->playing() && m_sink->state() == QAudio::ActiveState;
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

std::unique_ptr<SoundPlayer> createSoundPlayer() {
    if (QMediaDevices::audioOutputs().isEmpty()) return std::make_unique<SilentSoundPlayer>();
    return std::make_unique<MediaSoundPlayer>();
}

} // namespace znannia
