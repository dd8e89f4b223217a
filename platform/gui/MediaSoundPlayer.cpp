#include "platform/gui/MediaSoundPlayer.h"

#include "platform/gui/SilentSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace znannia {

MediaSoundPlayer::MediaSoundPlayer()
    : m_output(std::make_unique<QAudioOutput>()), m_player(std::make_unique<QMediaPlayer>()) {
    m_player->setAudioOutput(m_output.get());
}

MediaSoundPlayer::~MediaSoundPlayer() = default;

bool MediaSoundPlayer::open(const std::filesystem::path& file) {
    m_player->stop();
    std::error_code ec;
    m_opened = std::filesystem::is_regular_file(file, ec);
    m_player->setSource(m_opened ? QUrl::fromLocalFile(QString::fromStdString(file.string())) : QUrl());
    return m_opened;
}

void MediaSoundPlayer::play() {
    if (!m_opened) return;
    m_player->setPosition(0);
    m_player->play();
}

void MediaSoundPlayer::stop() {
    m_player->stop();
}

bool MediaSoundPlayer::isPlaying() const {
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

std::unique_ptr<SoundPlayer> createSoundPlayer() {
    if (QMediaDevices::audioOutputs().isEmpty()) return std::make_unique<SilentSoundPlayer>();
    return std::make_unique<MediaSoundPlayer>();
}

} // namespace znannia
