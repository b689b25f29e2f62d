#pragma once
// The parameter table's file: one line holding one field per table row, in row order,
// "," between them and no line end. A choice row's field is its choice index, any other
// row's the text of its value cell. Reading applies line after line, later ones over
// earlier ones, passing over lines 1, 10, 19, ... and ending at the first line that does
// not hold one field per row.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace ParaTableFile {

// A choice row's field for the box's index (-1 when it shows nothing).
QString choiceField(int index);
// The box's index for a choice row's field: its integer value, 0 when it holds none.
int choiceIndex(const QString& field);

// The file's text for the rows' fields, as UTF-8.
QByteArray text(const QStringList& fields);
// Writes the file whole, or leaves what was at `path` as it was; false when the file
// could not be written.
bool write(const QString& path, const QStringList& fields);

// Whether the reading passes over the line numbered `line` (from 0).
bool passedOver(int line);
// Reads `file`, open for reading as text, and hands `apply` the fields of each line
// the reading takes, in order, until a line that does not hold `rowCount` fields.
void read(QIODevice& file, int rowCount, const std::function<void(const QStringList&)>& apply);

} // namespace ParaTableFile
