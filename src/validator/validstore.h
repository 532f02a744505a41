#pragma once

#include "common/fixedrecord.h"

#include <QFile>
#include <QList>
#include <QLockFile>
#include <QSet>
#include <QString>
#include <memory>

namespace validator {

// The validator's record store `CartelasValidas.dat`: one record (common::TRegCartelaValida)
// per validated card, in the order of validation, a card at most once. The file stays open
// for the whole run and every appended record reaches the file at once, so that the export
// can copy the open file. Changes that rewrite the file (removing a record, moving the store to the
// previous store) write a new file beside it and replace the old one in one step.
class ValidStore
{
public:
    static constexpr int kRecordSize = common::TRegCartelaValida::kSize;

    ValidStore() = default;
    ~ValidStore();
    ValidStore(const ValidStore&) = delete;
    ValidStore& operator=(const ValidStore&) = delete;

    // Opens the store at `path`, creating an empty file when there is none. The store is
    // first locked (a lock file beside it, held until the store object goes away), so that a
    // second validator started on the same folder is refused instead of validating the cards
    // the first one validates a second time; a lock left by a validator that no longer runs
    // is taken over. A file that is
    // not a whole number of records, or whose records carry a length byte above their
    // field's width, is first copied aside; whole records are kept and the incomplete tail
    // is cut. The returned text says what was found (empty when the file was sound).
    // Throws common::UserError when the file cannot be opened or created.
    QString open(const QString& path);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    // True when the last open was refused because another validator holds the store.
    bool heldByAnother() const
    {
        return m_lock && !m_lock->isLocked() && m_lock->error() == QLockFile::LockFailedError;
    }
    const QString& path() const { return m_path; }

    qint64 recordCount() const;
    // Every record, in file order.
    QList<common::TRegCartelaValida> records() const;
    // The card numbers held by the store, read from the file when it is opened and kept up
    // to date by every change. A record whose card is not a number holds no card the
    // validator can write.
    const QSet<qint64>& cardNumbers() const;

    // Appends the records in one go: all of them or, when the disk refuses, none.
    void append(const QList<common::TRegCartelaValida>& records);

    // Removes the first record of card `card`. True when one was removed.
    bool remove(qint64 card);

    // Moves the store's records to `previousPath` (replacing the former previous store) and
    // leaves the store empty and open. Nothing happens to an empty store. On failure both
    // files stay as they were and the store stays open.
    void moveToPrevious(const QString& previousPath);

    // Closes the store, deletes its file and gives up the lock.
    void erase();

    // A stored card text as a card number; -1 when it is not one.
    static qint64 cardNumber(const QString& text);

    // Reads a store file that is not open (the previous store).
    static QList<common::TRegCartelaValida> readFile(const QString& path);

private:
    void ensureOpen() const;
    void indexCards();
    void reopen();
    void lock(const QString& path);
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    mutable QFile m_file;
    QSet<qint64> m_cards;
};

} // namespace validator
