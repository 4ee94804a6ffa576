#pragma once

// The month's stored rows as a generation walks them, each row's NF-e read
// ahead: while the generation treats one row, the XML of the next rows is
// parsed by threads of this reader, with whatever else the generation reads
// of a row (a TLeitorDaLinha). The rows are fetched on the caller's thread,
// in the query's order, and handed over in that order; whatever a row's
// fetch or readings raise is raised when the walk reaches that row, so a
// generation sees the same rows, lists and failures in the same order as
// when it fetched and read each row itself. A walk that reaches a row still
// being read reads the rows after it meanwhile.

#include "nfe/notasfiscais.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>
#include <any>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace geracao {

// What a generation reads of a row besides its NF-e, done ahead with it.
// Each thread that reads rows has a reader of its own (TFabricaDeLeitores),
// so a reader keeps what it likes between rows without locks.
class TLeitorDaLinha {
public:
    virtual ~TLeitorDaLinha() = default;
    // The reading of a row, from its column values and, when the row was read
    // as NF-e and that read raised nothing, its NF-e list (else null).
    virtual std::any Le(const QList<QVariant>& valores, const nfe::TNotasFiscais* nfe) = 0;
};
using TFabricaDeLeitores = std::function<std::unique_ptr<TLeitorDaLinha>()>;

class TLeituraAdiante {
public:
    // Whether a row's XML is read as NF-e, from the row's column values.
    using TLer = std::function<bool(const QList<QVariant>& valores)>;

    // The rows of `consulta` (executed, before its first row), the XML in
    // column `colunaXml`. `trabalhadores` threads read ahead; -1 takes one
    // fewer than the cores the process may use, three at most: on one core
    // each row is read when NotasFiscais or Leitura asks for it. With
    // `leitores`, every row is also read by one of theirs (Leitura).
    TLeituraAdiante(QSqlQuery& consulta, int colunaXml, TLer ler, int trabalhadores = -1,
                    TFabricaDeLeitores leitores = {});
    // Waits for the parses under way; those not started are dropped.
    ~TLeituraAdiante();
    TLeituraAdiante(const TLeituraAdiante&) = delete;
    TLeituraAdiante& operator=(const TLeituraAdiante&) = delete;

    // Moves to the next row: false after the last one. Raises what the
    // row's fetch raised (platform::ProximaLinha).
    bool Proxima();
    // A column of the current row.
    const QVariant& Valor(int coluna) const;
    // The current row's NF-e, as nfe::TNotasFiscais::LoadFromString of the
    // column's UTF-8 bytes (XmlEmBytes) left them, without their text
    // (XMLOriginal); raises what that raised.
    // Only for a row that `ler` chose.
    nfe::TNotasFiscais& NotasFiscais();
    // What the row's TLeitorDaLinha gave (the caller may take it); raises
    // what it raised. Only with `leitores`.
    std::any& Leitura();

    int Trabalhadores() const { return static_cast<int>(m_threads.size()); }

private:
    struct TLinha {
        QList<QVariant> valores;
        bool ler = false;
        std::exception_ptr erroDaLinha; // the fetch's, raised by Proxima
        // the readings, done by a thread or by the walk
        std::unique_ptr<nfe::TNFeComponente> nfe;
        std::exception_ptr erroDaLeitura;
        std::any leitura; // the TLeitorDaLinha's
        std::exception_ptr erroDoLeitor;
        bool lida = false;
        int fio = -1; // the thread that read it; -1 the walk's
    };

    void busca();
    // Reads a row with the calling thread's reader, made at its first row.
    void le(TLinha& linha, std::unique_ptr<TLeitorDaLinha>& leitor);
    void trabalha(int fio);
    // The current row read, by this thread or by the one reading it.
    TLinha& lida();

    QSqlQuery& m_consulta;
    int m_colunaXml;
    TLer m_ler;
    TFabricaDeLeitores m_leitores;
    std::unique_ptr<TLeitorDaLinha> m_leitorDaCaminhada; // the walk's thread's
    std::size_t m_adiante;
    int m_colunas = -1;
    bool m_fim = false;
    // the rows fetched and not yet passed, the current one first
    std::deque<std::shared_ptr<TLinha>> m_linhas;
    std::shared_ptr<TLinha> m_atual;

    std::mutex m_mutex;
    std::condition_variable m_trabalho; // a row to parse, or the end
    std::condition_variable m_lida;     // a row parsed
    std::deque<std::shared_ptr<TLinha>> m_porLer;
    // each thread's documents of rows passed, for it to let go
    std::vector<std::vector<std::unique_ptr<nfe::TNFeComponente>>> m_passadas;
    int m_ociosos = 0; // threads waiting for a row
    bool m_parar = false;
    std::vector<std::thread> m_threads;
};

} // namespace geracao
