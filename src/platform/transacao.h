#pragma once

// A database connection's explicit transaction, and the scope that rolls it
// back unless it was committed: a command that must store all or nothing
// opens one before its first write.

namespace platform {

class TBancoTransacional {
public:
    virtual ~TBancoTransacional() = default;
    // Begins a transaction; the connection's statements then run inside it.
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    // Undoes every statement since StartTransaction; nothing when none is open.
    virtual void Rollback() = 0;
};

// Begins on construction; Commit() keeps the work; leaving the scope in any
// other way (an exception, an early return) rolls it back.
class TTransacao {
public:
    explicit TTransacao(TBancoTransacional& banco) : m_banco(banco) { m_banco.StartTransaction(); }
    ~TTransacao() {
        if (m_aberta) {
            try {
                m_banco.Rollback();
            } catch (...) {
                // The connection is gone: the server drops the open work itself.
            }
        }
    }
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    void Commit() {
        m_aberta = false;
        m_banco.Commit();
    }

private:
    TBancoTransacional& m_banco;
    bool m_aberta = true;
};

} // namespace platform
