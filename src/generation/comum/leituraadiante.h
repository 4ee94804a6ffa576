#pragma once

// The month's stored rows as a generation walks them, each row's NF-e read
// ahead: while the generation treats one row, the XML of the next rows is
// parsed by threads of this reader, with whatever else the generation reads
// of a row (TLeituraAdiante). The rows are fetched on the caller's thread,
// in the query's order, and handed over in that order; whatever a row's
// fetch or readings raise is raised when the walk reaches that row, so a
// generation sees the same rows, lists and failures in the same order as
// when it fetched and read each row itself. A walk that reaches a row still
// being read reads the rows after it meanwhile, then waits for it about as
// long as reading it would take the walk; past that the thread is not ahead
// of the walk (the machine's cores are busy): the walk reads the row itself
// and hands that thread no rows for a while. And every so many rows the walk
// checks that the processor time of its own thread and of the other
// threads' readings came to more than the walk took: threads that only take turns with the walk on
// the same core (the others busy) are handed no rows for a while, so that
// threads which do not help the walk do not slow it either.

#include "nfe/notasfiscais.h"

#include <QList>
#include <QSqlQuery>
#include <QVariant>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace geracao {

// The rows with their NF-e only.
class TLinhasAdiante {
public:
    // Whether a row's XML is read as NF-e, from the row's column values.
    using TLer = std::function<bool(const QList<QVariant>& valores)>;

    // The rows of `consulta` (executed, before its first row), the XML in
    // column `colunaXml`. `trabalhadores` threads read ahead; -1 takes one
    // fewer than the cores the process may use, three at most: on one core
    // each row is read when NotasFiscais asks for it.
    TLinhasAdiante(QSqlQuery& consulta, int colunaXml, TLer ler, int trabalhadores = -1);
    // Waits for the parses under way; those not started are dropped.
    ~TLinhasAdiante();
    TLinhasAdiante(const TLinhasAdiante&) = delete;
    TLinhasAdiante& operator=(const TLinhasAdiante&) = delete;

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

    int Trabalhadores() const { return static_cast<int>(m_threads.size()); }

protected:
    // A row's reading kept for the walk (TLeituraAdiante's, of its type).
    struct TLeituraGuardada {
        virtual ~TLeituraGuardada() = default;
    };
    // A thread's reader: a row's reading from its column values and, when the
    // row was read as NF-e and that read raised nothing, its NF-e list (else
    // null).
    using TLeitorGuardado =
        std::function<std::unique_ptr<TLeituraGuardada>(const QList<QVariant>& valores, const nfe::TNotasFiscais* nfe)>;
    // Makes the reader of the thread that calls it, at its first row.
    using TLeitoresGuardados = std::function<TLeitorGuardado()>;

    // As above, every row also read by the reader of the thread reading it.
    TLinhasAdiante(QSqlQuery& consulta, int colunaXml, TLer ler, int trabalhadores, TLeitoresGuardados leitores);
    // The current row's reading; raises what its reader raised.
    TLeituraGuardada& leitura();

private:
    // A row's readings, by a thread or by the walk.
    struct TLeituras {
        std::unique_ptr<nfe::TNFeComponente> nfe;
        std::exception_ptr erroDaLeitura;
        std::unique_ptr<TLeituraGuardada> leitura;
        std::exception_ptr erroDoLeitor;
    };
    struct TLinha {
        QList<QVariant> valores;
        bool ler = false;
        qsizetype bytes = 0;            // of its XML: how long its readings take
        std::exception_ptr erroDaLinha; // the fetch's, raised by Proxima
        TLeituras leituras;
        bool entregue = false; // handed to the threads (m_porLer)
        bool lida = false;
        int fio = -1;             // the thread that took it; -1 none
        bool doFio = false;       // its readings are that thread's
        bool daCaminhada = false; // the walk took it back from its thread
    };
    // A reading thread.
    struct TFio {
        std::condition_variable acorda; // a row for it, or the end
        bool ocioso = false;            // waiting, and not woken yet
        // It is handed rows once the walk has passed `volta` rows; `pausa`
        // rows are added each time the walk finds it behind (doubled each
        // time, and worn down by the rows it reads ahead).
        std::size_t volta = 0;
        std::size_t pausa = 0;
        // its documents of rows passed, for it to let go
        std::vector<std::unique_ptr<nfe::TNFeComponente>> passadas;
    };

    void busca();
    // A row's readings with the calling thread's reader, made at its first
    // row; raises nothing (what they raise is kept for the walk).
    TLeituras le(const TLinha& linha, TLeitorGuardado& leitor);
    // The same on the walk's thread, timed.
    TLeituras leNaCaminhada(const TLinha& linha);
    void trabalha(int fio);
    // After the walk passed a row: whether the threads ran beside the walk
    // over the last rows handed to them.
    void mede();
    // The current row read, by this thread or by the one reading it.
    TLinha& lida();

    QSqlQuery& m_consulta;
    int m_colunaXml;
    TLer m_ler;
    TLeitoresGuardados m_leitores;
    TLeitorGuardado m_leitorDaCaminhada; // the walk's thread's
    double m_nsPorByte = 0;              // what the walk's own readings take
    std::size_t m_adiante;
    // Rows are handed to the threads from the walk's row `m_comFios` on;
    // `m_pausaSemFios` rows are added when they did not run beside it
    // (doubled each time, back to the least when they did).
    std::size_t m_comFios = 0;
    std::size_t m_pausaSemFios;
    bool m_medindo = false;
    std::size_t m_inicioDaMedida = 0;
    std::chrono::steady_clock::time_point m_relogio;
    double m_cpuDaCaminhada = 0; // the walk's thread's, in ms
    int m_colunas = -1;
    bool m_fim = false;
    // the rows fetched and not yet passed, the current one first
    std::deque<std::shared_ptr<TLinha>> m_linhas;
    std::shared_ptr<TLinha> m_atual;

    std::mutex m_mutex;
    std::condition_variable m_lida; // a row read by a thread
    std::deque<std::shared_ptr<TLinha>> m_porLer;
    std::size_t m_passadas = 0; // the rows the walk has passed
    double m_cpuDosFios = 0;    // the threads' on their readings since the measure began, in ms
    bool m_parar = false;
    std::vector<TFio> m_fios;
    std::vector<std::thread> m_threads;
};

// The rows as above, each also read ahead by a reader of the generation's,
// which gives a TLeitura. Each thread that reads rows calls `leitores` once,
// at its first row, for a reader of its own (`leitores` is called by several
// threads at once), so a reader keeps what it likes between rows without
// locks.
template <typename TLeitura> class TLeituraAdiante : public TLinhasAdiante {
public:
    using TLeitor = std::function<TLeitura(const QList<QVariant>& valores, const nfe::TNotasFiscais* nfe)>;
    using TLeitores = std::function<TLeitor()>;

    TLeituraAdiante(QSqlQuery& consulta, int colunaXml, TLer ler, int trabalhadores, TLeitores leitores)
        : TLinhasAdiante(consulta, colunaXml, std::move(ler), trabalhadores, [leitores = std::move(leitores)] {
              return TLeitorGuardado(
                  [leitor = leitores()](const QList<QVariant>& v, const nfe::TNotasFiscais* nfe) mutable {
                      return std::unique_ptr<TLeituraGuardada>(std::make_unique<TGuardada>(leitor(v, nfe)));
                  });
          }) {}

    // What the row's reader gave (the caller may take it); raises what it
    // raised.
    TLeitura& Leitura() { return static_cast<TGuardada&>(leitura()).valor; }

private:
    struct TGuardada : TLeituraGuardada {
        explicit TGuardada(TLeitura v) : valor(std::move(v)) {}
        TLeitura valor;
    };
};

} // namespace geracao
