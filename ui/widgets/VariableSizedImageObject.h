#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTextObjectInterface>
#include <QUrl>

#include <memory>

class QTextDocument;

// The image handler of a rich-text document: fetches each image through the HTTP meta cache
// when it is first drawn, scales it to the document's width, and lays the document out again
// when it arrives. Only web addresses are fetched.
class VariableSizedImageObject final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
    Q_DISABLE_COPY_MOVE(VariableSizedImageObject)
public:
    struct ImageMetadata {
        int position = 0;
        QUrl url;
        QImage image;
        int width = 0;
        int height = 0;
    };

    // The format property that carries a loaded (or failed, empty) image.
    static constexpr int ImageProperty = QTextFormat::UserProperty + 1;

    explicit VariableSizedImageObject(QObject *parent = nullptr);
    ~VariableSizedImageObject() override;

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument, const QTextFormat &format) override;

    void setMetaEntry(const QString &base) { m_metaEntry = base; }
    QString metaEntry() const { return m_metaEntry; }

public slots:
    // Results that arrive afterwards are dropped.
    void flush();

private:
    void loadImage(QTextDocument *doc, const std::shared_ptr<ImageMetadata> &meta);
    void applyResult(QTextDocument *doc, const std::shared_ptr<ImageMetadata> &meta, const QImage &image);
    void parseImage(QTextDocument *doc, const std::shared_ptr<ImageMetadata> &meta);

    QString m_metaEntry;
    QSet<QUrl> m_fetching;
};
