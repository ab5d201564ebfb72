#pragma once

#include <QFileInfo>
#include <QString>

#include <memory>

// One screenshot as the screenshots page hands it over for upload; the upload writes the
// host's answer into it.
struct ScreenShot {
    using Ptr = std::shared_ptr<ScreenShot>;

    explicit ScreenShot(QFileInfo file) : m_file(std::move(file)) {}

    QFileInfo m_file;
    QString m_url;
    QString m_imgurId;
    QString m_imgurDeleteHash;
};
