#pragma once

#include <QFileIconProvider>

// Icons of a file tree from the style alone, so that drawing a large folder never reads a file
// or asks the platform for per-file pictures.
class FastFileIconProvider final : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override;
    using QFileIconProvider::icon;
    // From the name alone: the platform's answer would read the start of every file.
    QString type(const QFileInfo &info) const override;
};
