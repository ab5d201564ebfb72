#pragma once

#include <QIcon>
#include <QWidget>

#include "java/JavaChecker.h"
#include "versions/BaseVersion.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QSpinBox;
class QTimer;
class QToolButton;
class QVBoxLayout;
class VersionSelectWidget;

// The Java and memory step of the setup wizard: a detected, typed or browsed Java, checked in
// the background with its state on the status button, and the heap sizes. It writes no
// settings; the wizard's page reads the accessors when the user goes on.
class JavaWizardWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JavaWizardWidget)

public:
    enum class JavaStatus { NoResult, InProgress, Good, Missing, StartFailed, BadOutput };
    enum class ValidationOutcome { Reject, AcceptMemoryOnly, AcceptAll };

    explicit JavaWizardWidget(QWidget *parent = nullptr);
    ~JavaWizardWidget() override;

    // When the page is entered: the detected list, and the memory values of the settings.
    void initialize();
    // Loads the detected list again.
    void refresh();
    // Asks when the Java is not known to work; Reject keeps the user on the page.
    ValidationOutcome validate();

    QString javaPath() const;
    int minHeapSize() const;
    int maxHeapSize() const;
    bool permGenEnabled() const;
    int permGenSize() const;
    bool autoDetectJava() const;
    // False without the auto-download box.
    bool autoDownloadJava() const;
    JavaStatus javaStatus() const { return m_status; }

    void updateThresholds();
    void retranslate();
    void setJavaStatus(JavaStatus status);

protected slots:
    void onSpinBoxValueChanged(int);
    void memoryValueChanged();
    void javaPathEdited(const QString &path);
    void javaVersionSelected(BaseVersion::Ptr version);
    void on_javaBrowseBtn_clicked();
    void on_javaStatusBtn_clicked();
    void javaDownloadBtn_clicked();
    void checkFinished(const JavaChecker::Result &result);

private:
    void setupUi();
    void checkJavaPathOnEdit(const QString &path);
    void checkJavaPath(const QString &path);

    JavaStatus m_status = JavaStatus::NoResult;
    VersionSelectWidget *m_versionWidget = nullptr;
    QVBoxLayout *m_verticalLayout = nullptr;
    // Owned: the main layout holds it only while auto-download is checked.
    QSpacerItem *m_verticalSpacer = nullptr;
    QLineEdit *m_javaPathTextBox = nullptr;
    QPushButton *m_javaBrowseBtn = nullptr;
    QToolButton *m_javaStatusBtn = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    QGroupBox *m_memoryGroupBox = nullptr;
    QGridLayout *m_gridLayout_2 = nullptr;
    QSpinBox *m_maxMemSpinBox = nullptr;
    QLabel *m_labelMinMem = nullptr;
    QLabel *m_labelMaxMem = nullptr;
    QLabel *m_labelMaxMemIcon = nullptr;
    QSpinBox *m_minMemSpinBox = nullptr;
    QLabel *m_labelPermGen = nullptr;
    QSpinBox *m_permGenSpinBox = nullptr;
    QHBoxLayout *m_horizontalBtnLayout = nullptr;
    QPushButton *m_javaDownloadBtn = nullptr;
    QIcon goodIcon;
    QIcon yellowIcon;
    QIcon badIcon;
    QGroupBox *m_autoJavaGroupBox = nullptr;
    QVBoxLayout *m_veriticalJavaLayout = nullptr;
    QCheckBox *m_autodetectJavaCheckBox = nullptr;
    QCheckBox *m_autodownloadCheckBox = nullptr;

    int observedMinMemory = 0;
    int observedMaxMemory = 0;
    int observedPermGenMemory = 0;
    QString queuedCheck;
    quint64 m_availableMemory = 0;
    JavaChecker::Ptr m_checker;
    JavaChecker::Result m_result;
    QTimer *m_memoryTimer = nullptr;
};
