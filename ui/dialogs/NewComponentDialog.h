#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QLineEdit;

// Asks for the name and uid of an empty custom component; proposes a uid made from the name.
class NewComponentDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NewComponentDialog)

public:
    explicit NewComponentDialog(const QString &name = QString(), const QString &uid = QString(),
                                QWidget *parent = nullptr);
    ~NewComponentDialog() override;

    // Trimmed; empty when the field is.
    QString name() const;
    // The typed uid, trimmed, or else the proposed one; empty when there is neither.
    QString uid() const;
    // Uids that may not be chosen (compared exactly); applies from the next update.
    void setBlacklist(QStringList badUids);

public slots:
    void updateDialogState();

private:
    QLineEdit *m_nameTextBox = nullptr;
    QLineEdit *m_uidTextBox = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
    QString m_originalPlaceholderText;
    QStringList m_uidBlacklist;
};
