#pragma once

#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QString>

// One skin of the skins folder: its image file, the texture normalised from it, a small
// front-and-back preview, the arm model, and the cape and texture address remembered with it
// in the folder's index. A value type; the images are implicitly shared.
class SkinModel {
public:
    enum Model { CLASSIC = 0, SLIM = 1 };

    SkinModel() = default;
    explicit SkinModel(QString path);
    // An entry of "index.json" in `folder`.
    SkinModel(const QDir &folder, const QJsonObject &entry);
    virtual ~SkinModel() = default;

    QString name() const;
    // False, changing nothing, when another file already has the new name or the move fails.
    bool rename(const QString &newName);
    QJsonObject toJSON() const;
    QString getModelString() const;
    bool isValid() const;
    // Reloads the texture from the file; the preview is drawn anew when next asked for.
    void refresh();
    void setModel(Model model);

    QString getPath() const { return m_path; }
    QImage getTexture() const { return m_texture; }
    // Drawn on first use and kept until the texture or the model changes.
    QImage getPreview() const;
    QString getCapeId() const { return m_capeId; }
    Model getModel() const { return m_model; }
    QString getURL() const { return m_url; }
    void setCapeId(const QString &capeId) { m_capeId = capeId; }
    void setURL(const QString &url) { m_url = url; }

private:
    QString m_path;
    QImage m_texture;
    // Null until first asked for: a re-read of the folder makes every skin anew, and of those
    // only the rows on screen show their preview.
    mutable QImage m_preview;
    QString m_capeId;
    Model m_model = CLASSIC;
    QString m_url;
};

// The image of a skin file in the 64 x 64 layout with 32-bit alpha: a legacy 64 x 32 skin gets
// its left limbs mirrored from the right ones, and the base layer is made opaque. An image of
// another size comes back as loaded; an unreadable file gives a null image.
QImage loadSkinImage(const QString &path);
// The 36 x 36 front (left half) and back (right half) picture of a skin texture.
QImage renderSkinPreview(const QImage &texture, bool slim);
