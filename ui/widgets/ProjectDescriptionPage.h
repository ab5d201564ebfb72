#pragma once

#include <QTextBrowser>

class VariableSizedImageObject;

// A read-only rich-text view for project descriptions and articles whose remote images load in
// the background and stay cached for the next showing.
class ProjectDescriptionPage final : public QTextBrowser {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectDescriptionPage)
public:
    explicit ProjectDescriptionPage(QWidget *parent = nullptr);

    // The meta-cache base the images are stored under; empty by default.
    void setMetaEntry(const QString &base);

    // Remote images come through the image handler only: the page reads nothing from disk on
    // behalf of the text it shows.
    QVariant loadResource(int type, const QUrl &name) override;

public slots:
    // Call after replacing the content, so late images of the old content are not applied.
    void flush();

private:
    VariableSizedImageObject *m_imageObject = nullptr;
};
