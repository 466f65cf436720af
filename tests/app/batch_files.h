// The desktop tests' view of files and of the batch runner they compare
// with: a file's bytes, and the batch runner's standard output.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

inline QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the batch runner (VELLAMIR_BATCH_BINARY) as long as it takes; returns
// its standard output, or what went wrong.
inline QByteArray RunBatch(const QStringList& arguments) {
  QProcess batch;
  batch.start(QStringLiteral(VELLAMIR_BATCH_BINARY), arguments);
  if (!batch.waitForFinished(-1) || batch.exitCode() != 0) return "batch failed: " + batch.readAllStandardError();
  return batch.readAllStandardOutput();
}
