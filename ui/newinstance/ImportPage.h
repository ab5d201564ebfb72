#pragma once

#include <QMap>
#include <QString>

#include "ui/pageframework/BasePage.h"

// The page that makes an instance from a pack file or link (id "import"): what the new
// instance dialog hands it when it was opened with a link.
class ImportPage : public BasePage {
public:
    ~ImportPage() override = default;
    // A link or file path: shown in the page's address field; a usable one makes the page hand
    // its task to the dialog.
    virtual void setUrl(const QString &url) = 0;
    // What came with a pack link ("pack_id", "pack_version_id", "original_instance_id").
    virtual void setExtraInfo(const QMap<QString, QString> &extraInfo) = 0;
};
