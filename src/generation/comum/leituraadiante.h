#pragma once

// The month's stored rows as a generation walks them, each row's NF-e read
// ahead: while the generation treats one row, the XML of the next rows is
// parsed by threads of this reader. The rows are fetched on the caller's
// thread, in the query's order, and handed over in that order; whatever a
// row's fetch or parse raises is raised when the walk reaches that row, so a
// generation sees the same rows, lists and failures in the same order as
// when it fetched and parsed each row itself.

#include "nfe/notasfiscais.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace geracao {

class TLeituraAdiante {
public:
    // Whether a row's XML is read as NF-e, from the row's column values.
    using TLer = std::function<bool(const QList<QVariant>& valores)>;

    // The rows of `consulta` (executed, before its first row), the XML in
    // column `colunaXml`. `trabalhadores` threads parse ahead; -1 takes one
    // fewer than the cores the process may use, three at most: on one core
    // each row's XML is parsed when NotasFiscais asks for it.
    TLeituraAdiante(QSqlQuery& consulta, int colunaXml, TLer ler, int trabalhadores = -1);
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
    // column's UTF-8 bytes (XmlEmBytes) left them; raises what that raised.
    // Only for a row that `ler` chose.
    nfe::TNotasFiscais& NotasFiscais();

    int Trabalhadores() const { return static_cast<int>(m_threads.size()); }

private:
    struct TLinha {
        QList<QVariant> valores;
        bool ler = false;
        std::exception_ptr erroDaLinha; // the fetch's, raised by Proxima
        // the parse, done by a thread (or by NotasFiscais)
        std::unique_ptr<nfe::TNFeComponente> nfe;
        std::exception_ptr erroDaLeitura;
        bool lida = false;
    };

    void busca();
    void le(TLinha& linha);
    void trabalha();

    QSqlQuery& m_consulta;
    int m_colunaXml;
    TLer m_ler;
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
    std::vector<std::unique_ptr<nfe::TNFeComponente>> m_passadas;
    int m_ociosos = 0; // threads waiting for a row
    bool m_parar = false;
    std::vector<std::thread> m_threads;
};

} // namespace geracao
