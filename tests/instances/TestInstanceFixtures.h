#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include "GameLikeInstance.h"
#include "support/TestFiles.h"
#include "core/UserQuestion.h"

// The instance tests' fixtures: GameLikeInstance.h, and the questions the registry puts to the
// player, answered without a window.
namespace TestInstances {

// The questions the code under test puts to the player, answered from a queue: each takes the
// next queued answer (a UserQuestion button, and whether the check box gets ticked); once the
// queue is empty a question gets its safe answer. The title of every question is noted.
struct QueuedAnswer {
    int button;
    bool tick;
    QStringList *titles;
};

inline QList<QueuedAnswer> &queuedAnswers()
{
    static QList<QueuedAnswer> answers;
    return answers;
}

inline void answerQuestionsFromTheQueue()
{
    queuedAnswers().clear();
    UserQuestion::setAsker([](const UserQuestion &question) {
        if (queuedAnswers().isEmpty())
            return question.safeAnswer;
        const QueuedAnswer queued = queuedAnswers().takeFirst();
        if (queued.titles)
            *queued.titles << question.title;
        UserQuestion::Answer answer;
        answer.button = queued.button;
        answer.checked = queued.tick && !question.checkBoxText.isEmpty();
        return answer;
    });
}

// Answers the next question with `button`; ticks its check box when asked to, and notes its
// title. answerQuestionsFromTheQueue must have run.
inline void answerNextQuestion(int button, bool tick = false, QStringList *titles = nullptr)
{
    queuedAnswers().append({button, tick, titles});
}

// uid=version of each component in the components file of the instance at `root`; a leading
// "*" marks an important one.
inline QStringList storedComponents(const QString &root)
{
    const auto document = QJsonDocument::fromJson(TestFiles::read(QDir(root).filePath("kvl-pack.json")));
    QStringList out;
    for (const auto &value : document.object().value("components").toArray()) {
        const auto c = value.toObject();
        out << (c.value("important").toBool() ? "*" : "") + c.value("uid").toString() + "=" + c.value("version").toString();
    }
    return out;
}

}  // namespace TestInstances
