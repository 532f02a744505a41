/*
 * WriteBatch keeps a write transaction open on the table from construction until finish or
 * abandon. afterCard closes and reopens that transaction when the interval passes or a stop is
 * requested, and the destructor abandons a batch that was never finished.
 */
#include "generation/runcontrol.h"

#include "data/table.h"

namespace generation {

WriteBatch::WriteBatch(data::Table& table, int commitInterval)
    : m_table(table), m_commitInterval(commitInterval)
{
    m_table.beginTransaction();
    m_sinceCommit.start();
}

WriteBatch::~WriteBatch()
{
    if (!m_finished)
        abandon();
}

bool WriteBatch::afterCard(int done, int total, const RunCallbacks& callbacks)
{
    if (m_sinceCommit.elapsed() >= m_commitInterval) {
        m_table.commit();
        m_table.beginTransaction();
        m_sinceCommit.restart();
    }
    if (callbacks.progress)
        callbacks.progress(done, total);
    if (callbacks.stopRequested && callbacks.stopRequested()) {
        // The cards stored so far are made durable before the question is asked.
        m_table.commit();
        // With no confirmStop hook, a stop request ends the run; a refused stop opens a new
        // transaction and restarts the interval.
        if (!callbacks.confirmStop || callbacks.confirmStop(done))
            return true;
        m_table.beginTransaction();
        m_sinceCommit.restart();
    }
    return false;
}

void WriteBatch::finish()
{
    m_finished = true;
    m_table.commit();
}

void WriteBatch::abandon() noexcept
{
    m_finished = true;
    // The commit keeps the cards already stored; only if it throws is the open step rolled back,
    // and every error is swallowed because this also runs from the destructor.
    try {
        m_table.commit();
    } catch (...) {
        try {
            m_table.rollback();
        } catch (...) {
        }
    }
}

} // namespace generation
