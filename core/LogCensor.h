#pragma once

#include <QJsonValue>
#include <QString>

class QByteArray;
class QJsonDocument;

// Service replies and request bodies as they may appear in the log, at any level: the values of
// every key that carries a credential (tokens, codes, cookies, the Xbox user hash, passwords)
// become "<censored>", the keys and every other value stay, so the log still shows what a
// service answered.
namespace LogCensor {

// The text that stands in for a censored value.
QString placeholder();

// Whether the value of this JSON key or form field is a credential; letter case does not matter.
bool isSecretKey(const QString &key);

// The value with every value of a secret key replaced, at any depth of objects and arrays.
QJsonValue censored(const QJsonValue &value);

// The document as compact JSON text, censored.
QString loggable(const QJsonDocument &document);

// A body for the log: JSON and form-encoded bodies censored; any other body, in which a
// secret could not be told from the rest, is given by its size only.
QString loggable(const QByteArray &body);

}  // namespace LogCensor
