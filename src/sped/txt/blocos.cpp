#include "blocos.h"

#include "platform/datetime.h"

#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace sped {

namespace {

// A step of a run of groups formatted on a thread: a line ready for the
// buffer (LinhaPronta) and where its bytes end in the run's, with a counter
// an addition to it, or the message of a failed check.
struct TPasso {
    QString linha;
    int* contador = nullptr;
    int valor = 0;
    bool checagem = false;
    qsizetype fimBytes = 0;
};

// A run of groups: its steps in the order its writer gave them, its lines'
// bytes as the file gets them (made on the thread that formats it), and
// what it raised (its last step comes before that).
struct TTrecho {
    int inicio = 0;
    int fim = 0;
    std::vector<TPasso> passos;
    QByteArray bytes;
    std::exception_ptr erro;
    bool pronto = false;
};

// The run the calling thread is formatting; null when its lines go to the
// block.
thread_local TTrecho* tTrecho = nullptr;

// A run holds this many groups at least, and a list of fewer than
// kTrechosMinimos runs (128 groups) is written on the calling thread alone:
// below that the threads' start costs about what they save.
constexpr int kGruposPorTrecho = 32;
constexpr int kTrechosMinimos = 4;
// Runs per thread, so that a thread whose groups are longer holds no one up.
constexpr int kTrechosPorFio = 4;
constexpr int kFiosMaximos = 4;

// The threads a list of AGrupos groups is formatted on, the caller's one
// among them: the cores this process may run on (its affinity), four at
// most; one for a short list, and for a list inside a group that a thread
// is formatting.
int FiosDaLista(int AGrupos) {
    if (AGrupos < kGruposPorTrecho * kTrechosMinimos || tTrecho)
        return 1;
    return std::clamp(QThread::idealThreadCount(), 1, kFiosMaximos);
}

} // namespace

QString MensagemSemPai(const QString& AFilho, const QString& APai) {
    return QStringLiteral("O registro %1 deve ser filho do registro %2, e não existe nenhum %2 pai!").arg(AFilho, APai);
}

void Soma(int& ACont, int AValor) {
    int resultado = 0;
    if (__builtin_add_overflow(ACont, AValor, &resultado))
        throw platform::EOverflow(QStringLiteral("Estouro na contagem de linhas do arquivo SPED."));
    ACont = resultado;
}

void EntradaSeHouver(TEntradasBloco9& AEntradas, const char* AReg, int ACount) {
    if (ACount > 0)
        AEntradas.append({QString::fromLatin1(AReg), ACount});
}

void TBlocoSPED::EntradasBloco9(TEntradasBloco9& AEntradas) const {
    if (Abertura() && Abertura()->IND_MOV == TIndMov::imComDados)
        RegistrosBloco9(AEntradas);
}

TCampo TBlocoSPED::Reg(const char* ACodigo) const {
    TCampo campo(Delimitador());
    char16_t* p = campo.Escrita();
    qsizetype n = 0;
    for (; ACodigo[n] != '\0'; ++n) {
        if (n == TCampo::kCurto)
            return TCampo(Delimitador(), QString::fromLatin1(ACodigo));
        p[n] = static_cast<unsigned char>(ACodigo[n]);
    }
    campo.Escritos(n);
    return campo;
}

bool TBlocoSPED::AddLinha(QString ALinha, const TWriteRegistroEvent& AOnWrite) {
    if (AOnWrite)
        AOnWrite(ALinha);
    if (tTrecho) {
        QString pronta = LinhaPronta(std::move(ALinha));
        if (pronta.isEmpty())
            return false;
        LinhaEmBytes(pronta, tTrecho->bytes);
        tTrecho->passos.push_back({std::move(pronta), nullptr, 0, false, tTrecho->bytes.size()});
        return true;
    }
    if (Add(std::move(ALinha)) < 0)
        return false;
    Soma(QtdLinhas(), 1);
    return true;
}

void TBlocoSPED::Conta(int& ACont, int AValor) {
    if (tTrecho)
        tTrecho->passos.push_back({QString(), &ACont, AValor});
    else
        Soma(ACont, AValor);
}

void TBlocoSPED::Check(bool Condicao, const QString& Msg) const {
    if (Condicao)
        return;
    if (tTrecho)
        tTrecho->passos.push_back({Msg, nullptr, 0, true});
    else
        TTXTClass::Check(false, Msg);
}

void TBlocoSPED::EscreveGrupos(int AGrupos, const std::function<void(int)>& AEscreve) {
    const int fios = FiosDaLista(AGrupos);
    if (fios <= 1) {
        for (int k = 0; k < AGrupos; ++k)
            AEscreve(k);
        return;
    }

    // Contiguous runs of groups, in list order.
    const int trechos = std::min(fios * kTrechosPorFio, AGrupos / kGruposPorTrecho);
    std::vector<TTrecho> trecho(static_cast<std::size_t>(trechos));
    for (int t = 0; t < trechos; ++t) {
        trecho[t].inicio = static_cast<int>(static_cast<std::int64_t>(AGrupos) * t / trechos);
        trecho[t].fim = static_cast<int>(static_cast<std::int64_t>(AGrupos) * (t + 1) / trechos);
    }
    std::mutex mutex;
    std::condition_variable pronto;
    int proximo = 0; // the first run no thread has taken
    bool parar = false;

    // The next run not taken, or -1.
    const auto toma = [&] {
        const std::lock_guard trava(mutex);
        return parar || proximo == trechos ? -1 : proximo++;
    };
    // Formats a run into its steps, keeping what it raised.
    const auto formata = [&](int t) {
        TTrecho& r = trecho[t];
        tTrecho = &r;
        try {
            for (int k = r.inicio; k < r.fim; ++k)
                AEscreve(k);
        } catch (...) {
            r.erro = std::current_exception();
        }
        tTrecho = nullptr;
        {
            const std::lock_guard trava(mutex);
            r.pronto = true;
        }
        pronto.notify_all();
    };

    std::vector<std::thread> threads;
    // Whatever ends the writing here, the threads finish the run they
    // format and take no other before it returns.
    struct TEspera {
        std::vector<std::thread>& threads;
        std::mutex& mutex;
        bool& parar;
        ~TEspera() {
            {
                const std::lock_guard trava(mutex);
                parar = true;
            }
            for (std::thread& t : threads)
                t.join();
        }
    } espera{threads, mutex, parar};
    threads.reserve(static_cast<std::size_t>(fios - 1));
    for (int f = 1; f < fios; ++f) {
        try {
            threads.emplace_back([&] {
                for (int t = toma(); t >= 0; t = toma())
                    formata(t);
            });
        } catch (const std::system_error&) {
            break; // the system gives no more threads: this one formats what they do not
        }
    }

    for (int proprio = 0; proprio < trechos; ++proprio) {
        TTrecho& r = trecho[proprio];
        for (;;) {
            std::unique_lock trava(mutex);
            if (r.pronto)
                break;
            if (proximo == proprio) {
                // The run to add next, not taken: written to the block here.
                ++proximo;
                trava.unlock();
                for (int k = r.inicio; k < r.fim; ++k)
                    AEscreve(k);
                r.pronto = true;
                break;
            }
            if (proximo < trechos) {
                // A later run not taken: formatted here meanwhile.
                const int t = proximo++;
                trava.unlock();
                formata(t);
                continue;
            }
            pronto.wait(trava, [&] { return r.pronto; });
        }
        qsizetype inicioBytes = 0;
        for (TPasso& p : r.passos) {
            if (p.contador) {
                Soma(*p.contador, p.valor);
            } else if (p.checagem) {
                TTXTClass::Check(false, p.linha);
            } else {
                AddPronta(std::move(p.linha), QByteArrayView(r.bytes).sliced(inicioBytes, p.fimBytes - inicioBytes));
                inicioBytes = p.fimBytes;
                Soma(QtdLinhas(), 1);
            }
        }
        std::vector<TPasso>().swap(r.passos);
        QByteArray().swap(r.bytes);
        if (r.erro)
            std::rethrow_exception(r.erro);
    }
}

void TBlocoSPED::AddGancho(const TWriteRegistroEvent& AHook) {
    if (!AHook)
        return;
    QString linha;
    AHook(linha);
    AddLinha(linha);
}

void TBlocoSPED::AddEncerramento(const char* ACodigo, const TWriteRegistroEvent& AOnWrite) {
    int& qtd = QtdLinhas();
    Soma(qtd, 1);
    QString linha = Reg(ACodigo) % CampoInt(qtd);
    if (AOnWrite)
        AOnWrite(linha);
    if (Add(linha) < 0)
        --qtd;
}

bool TBlocoSPED::DesdeData(int AAno, int AMes, int ADia) const {
    return DT_INI() >= platform::EncodeDate(AAno, AMes, ADia);
}

} // namespace sped
