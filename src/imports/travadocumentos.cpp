// The lock of the imported documents on the two engines: MySQL's named locks,
// and on Firebird session context variables that the other attachments see
// through the monitoring tables. Neither writes a row nor needs a table.
//
// Why two commands that exclude each other can never both go on: each one
// first puts up its own mark, and only then looks for the marks of the
// commands it excludes; it goes on only when a look finds none, and
// otherwise takes its mark down (or, on Firebird, may keep it and look
// again). A store's import or generation puts up its store's mark and one
// mark of its command's set, then looks for the clear command's mark and, on
// Firebird, for another attachment's mark of its store; the clear command
// puts up its own, then looks for every store's. Of two commands that start
// together, the one that looks last looks after the other's mark went up, so
// it finds it: never both find nothing. Nor do both find something, so one
// of them goes on: on MySQL the putting up and the look are made holding a
// lock of the database's own (poeEOlhaMySql), one command at a time, so the
// first finds nothing and the second finds a mark that stays; on Firebird,
// where a look takes longer, the lower attachment keeps its mark and the
// other steps back (travaFirebird). A command that found a mark steps back
// and tries again after a pause of its own, kTentativas times.
// That holds only when a look sees every mark put up before it: MySQL's
// named locks are the server's, seen at once by every connection (GET_LOCK
// and IS_FREE_LOCK), and on MySQL a store's own lock is taken by one
// connection only; Firebird's monitoring tables are a snapshot per
// transaction, so each look is read in a transaction begun after the mark
// went up. A mark is held by its connection: when the connection ends, by a
// close, a crash or the server, the marks go with it.

#include "travadocumentos.h"

#include "platform/consulta.h"
#include "platform/ui.h"
#include "platform/vigia.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QThread>

#include <array>
#include <atomic>
#include <utility>

namespace importacao {

namespace {

// How many times a command that found another's mark steps back and tries
// again before it is refused.
constexpr int kTentativas = 4;

// MySQL: how long, in seconds, a command waits for the lock held around
// another's putting up and look (a few statements). One that waits longer,
// the holder's station frozen meanwhile, puts up and looks without it.
constexpr int kEsperaMarcas = 5;

// Firebird: how many times a command that sees only marks of higher
// attachments still looking (which step back when they see its mark) looks
// again before it is refused (a station frozen while it looked, say).
constexpr int kOlhadas = 100;

// The commands that hold a store.
constexpr std::array<TComandoTravado, 3> kDeLoja{TComandoTravado::Importacao, TComandoTravado::GeracaoIcmsIpi,
                                                 TComandoTravado::GeracaoPisCofins};

// Firebird: the store's variable (the prefix and the store) and the clear
// command's.
const QString kPrefixoLoja = QStringLiteral("QUORIX_LOJA_");
const QString kVariavelLimpeza = QStringLiteral("QUORIX_LIMPEZA");
// Before the code in the value of a mark whose command is still looking.
const QString kAguardando = QStringLiteral("?");

QString codigo(TComandoTravado comando) {
    switch (comando) {
    case TComandoTravado::Importacao:
        return QStringLiteral("importacao");
    case TComandoTravado::GeracaoIcmsIpi:
        return QStringLiteral("geracao_icms_ipi");
    case TComandoTravado::GeracaoPisCofins:
        return QStringLiteral("geracao_pis_cofins");
    case TComandoTravado::Limpeza:
        break;
    }
    return QStringLiteral("limpeza");
}

std::optional<TComandoTravado> comandoDoCodigo(const QString& texto) {
    QString c = texto.trimmed();
    if (c.startsWith(kAguardando))
        c.remove(0, kAguardando.size());
    for (TComandoTravado k : kDeLoja)
        if (codigo(k) == c)
            return k;
    return std::nullopt;
}

QVariant valorUnico(const QSqlDatabase& db, const QString& sql, const QVariantMap& params) {
    return platform::AbreConsulta(db, sql, params, true).value(0);
}

void pausa() {
    QThread::msleep(QRandomGenerator::global()->bounded(20, 80));
}

QString descricao(const TOcupante& o) {
    QString quem;
    if (!o.Comando) {
        quem = QStringLiteral("uma importação de XML ou uma geração");
    } else {
        switch (*o.Comando) {
        case TComandoTravado::Importacao:
            quem = QStringLiteral("uma importação de XML");
            break;
        case TComandoTravado::GeracaoIcmsIpi:
            quem = QStringLiteral("uma geração do arquivo SPED ICMS/IPI");
            break;
        case TComandoTravado::GeracaoPisCofins:
            quem = QStringLiteral("uma geração do arquivo SPED PIS/COFINS");
            break;
        case TComandoTravado::Limpeza:
            return QStringLiteral("a limpeza do XML importado (\"Limpar XML Importado\")");
        }
    }
    if (o.Loja > 0)
        quem += QStringLiteral(" da loja %1").arg(o.Loja);
    return quem;
}

// Firebird: a second attachment of the lock's own, open while the lock is
// taken, on which each read of the monitoring tables is a transaction of its
// own (the driver commits a statement's own transaction when the statement
// ends).
class TMonitorFirebird : public platform::TSegundaConexao {
public:
    explicit TMonitorFirebird(const QSqlDatabase& db) : TSegundaConexao(db, QStringLiteral("quorix_trava_monitor_")) {}
};

} // namespace

bool ConexaoFirebird(const QSqlDatabase& conexao) {
    return conexao.driverName() == QLatin1String("QIBASE");
}

ETravaOcupada::ETravaOcupada(TComandoTravado pedido, const TOcupante& ocupante)
    : platform::Exception(TTravaDocumentos::Mensagem(pedido, ocupante)), m_ocupante(ocupante) {}

QString TTravaDocumentos::Mensagem(TComandoTravado pedido, const TOcupante& ocupante, bool arquivoDoMesMantido) {
    const QString nadaGravado =
        arquivoDoMesMantido ? QStringLiteral("Nenhum arquivo foi gravado: o arquivo anterior do mês foi mantido.")
                            : QStringLiteral("Nenhum arquivo foi gravado.");
    if (ocupante.SemMarca && pedido != TComandoTravado::Limpeza) {
        const QString quais = pedido == TComandoTravado::Importacao ? QStringLiteral("importações de XML")
                              : pedido == TComandoTravado::GeracaoIcmsIpi
                                  ? QStringLiteral("gerações do arquivo SPED ICMS/IPI")
                                  : QStringLiteral("gerações do arquivo SPED PIS/COFINS");
        const QString emUso =
            QStringLiteral("Todas as %1 marcas das %2 estão em uso (%1 %2 em andamento nesta ou em outras estações)")
                .arg(kVagas)
                .arg(quais);
        if (pedido == TComandoTravado::Importacao)
            return emUso +
                   QStringLiteral(": aguarde o fim de uma delas e importe de novo. Nenhum documento foi gravado.");
        return emUso + QStringLiteral(": aguarde o fim de uma delas e gere o arquivo de novo. ") + nadaGravado;
    }
    QString quem = descricao(ocupante);
    quem[0] = quem[0].toUpper();
    const QString emAndamento = quem + QStringLiteral(" está em andamento (nesta ou em outra estação)");
    switch (pedido) {
    case TComandoTravado::Importacao:
        return emAndamento + QStringLiteral(": aguarde o fim dela e importe de novo. Nenhum documento foi gravado.");
    case TComandoTravado::GeracaoIcmsIpi:
    case TComandoTravado::GeracaoPisCofins:
        return emAndamento + QStringLiteral(": aguarde o fim dela e gere o arquivo de novo. ") + nadaGravado;
    case TComandoTravado::Limpeza:
        break;
    }
    if (ocupante.Comando == TComandoTravado::Limpeza)
        return emAndamento + QStringLiteral(": aguarde o fim dela. Nenhum documento foi excluído por este pedido.");
    return emAndamento + QStringLiteral(", e a limpeza exclui os documentos importados de todas as lojas: aguarde o "
                                        "fim dela e limpe de novo. Nenhum documento foi excluído.");
}

QString TTravaDocumentos::MensagemOcupada(int loja) {
    return Mensagem(TComandoTravado::Importacao, {TComandoTravado::Importacao, loja});
}

TTravaDocumentos::TTravaDocumentos(QSqlDatabase conexao, int loja, TComandoTravado comando)
    : m_db(std::move(conexao)), m_comando(comando), m_loja(loja), m_firebird(ConexaoFirebird(m_db)) {
    trava();
}

TTravaDocumentos::TTravaDocumentos(QSqlDatabase conexao)
    : m_db(std::move(conexao)), m_comando(TComandoTravado::Limpeza), m_firebird(ConexaoFirebird(m_db)) {
    trava();
}

void TTravaDocumentos::trava() {
    const bool limpeza = m_comando == TComandoTravado::Limpeza;
    try {
        if (m_firebird) {
            // Outside a transaction each statement runs in one of its own,
            // and two of them tell so by their transactions' numbers: the
            // second attachment is opened only inside one.
            const QString sql = QStringLiteral("SELECT CURRENT_CONNECTION, CURRENT_TRANSACTION FROM RDB$DATABASE");
            qlonglong transacao = 0;
            {
                const QSqlQuery q = platform::AbreConsulta(m_db, sql, {}, true);
                m_anexo = q.value(0).toLongLong();
                transacao = q.value(1).toLongLong();
            }
            std::optional<TMonitorFirebird> monitor;
            if (platform::AbreConsulta(m_db, sql, {}, true).value(1).toLongLong() == transacao)
                m_monitor = monitor.emplace(m_db).Nome();
            limpeza ? travaLimpezaFirebird() : travaLojaFirebird();
            m_monitor.clear();
        } else {
            m_banco = valorUnico(m_db, QStringLiteral("SELECT COALESCE(DATABASE(), '')"), {}).toString();
            limpeza ? travaLimpezaMySql() : travaLojaMySql();
        }
    } catch (...) {
        try {
            soltaTudo();
        } catch (const platform::Exception&) {
            // A connection that failed holds nothing any more.
        }
        throw;
    }
}

TTravaDocumentos::~TTravaDocumentos() {
    try {
        soltaTudo();
    } catch (const platform::Exception&) {
        // A connection that is gone took its locks with it.
    }
}

// ---- MySQL --------------------------------------------------------------------

// A lock's name is server-wide and at most 64 characters: the database's
// name and what is locked go in as their digest.
QString TTravaDocumentos::nomeMySql(const QString& sufixo) const {
    const QByteArray digest =
        QCryptographicHash::hash((m_banco + QLatin1Char('/') + sufixo).toUtf8(), QCryptographicHash::Md5);
    return QStringLiteral("quorix_") + QString::fromLatin1(digest.toHex());
}

bool TTravaDocumentos::pegaMySql(const QString& nome, int esperaSegundos) {
    // GET_LOCK would take again a lock this connection holds.
    const QVariant r = valorUnico(
        m_db, QStringLiteral("SELECT IF(IS_USED_LOCK(:NOME) <=> CONNECTION_ID(), 0, GET_LOCK(:NOME, :ESPERA))"),
        {{QStringLiteral(":NOME"), nome}, {QStringLiteral(":ESPERA"), esperaSegundos}});
    if (r.isNull())
        throw platform::Exception(QStringLiteral("o servidor não deu a trava das importações e gerações"));
    if (r.toInt() != 1)
        return false;
    m_mantidas << nome;
    return true;
}

void TTravaDocumentos::soltaMySql(const QString& nome) {
    m_mantidas.removeAll(nome);
    valorUnico(m_db, QStringLiteral("SELECT RELEASE_LOCK(:NOME)"), {{QStringLiteral(":NOME"), nome}});
}

// Whether each of the locks is free, in one statement.
static QList<bool> livresMySql(const QSqlDatabase& db, const QStringList& nomes) {
    QStringList colunas;
    QVariantMap params;
    for (int i = 0; i < nomes.size(); ++i) {
        const QString p = QStringLiteral(":N%1").arg(i);
        colunas << QStringLiteral("IS_FREE_LOCK(%1)").arg(p);
        params.insert(p, nomes.at(i));
    }
    const QSqlQuery q =
        platform::AbreConsulta(db, QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")), params, true);
    QList<bool> livres;
    for (int i = 0; i < nomes.size(); ++i)
        livres << (q.value(i).toInt() == 1);
    return livres;
}

QString TTravaDocumentos::vagaMySql(TComandoTravado comando, int vaga) const {
    return nomeMySql(QStringLiteral("vaga/%1/%2").arg(codigo(comando)).arg(vaga));
}

// One free mark of the command's set: the free ones are found in one
// statement, and taken from a place of chance on.
QString TTravaDocumentos::pegaVagaMySql() {
    QStringList vagas;
    for (int i = 0; i < kVagas; ++i)
        vagas << vagaMySql(m_comando, i);
    const QList<bool> livres = livresMySql(m_db, vagas);
    const int inicio = QRandomGenerator::global()->bounded(kVagas);
    for (int i = 0; i < kVagas; ++i) {
        const int vaga = (inicio + i) % kVagas;
        if (livres.at(vaga) && pegaMySql(vagas.at(vaga)))
            return vagas.at(vaga);
    }
    return {};
}

// Runs `poeEOlha` (puts up the command's mark and looks for the others':
// true when it found none; otherwise it has taken its mark down) until it
// gives true, kTentativas times at most with a pause between. Each run holds
// the database's lock of the marks, so no two commands put up and look at
// the same time: of two started together the second finds the first's mark,
// and the first found nothing. Without it, two could each find the other's
// and step back, time after time.
bool TTravaDocumentos::poeEOlhaMySql(const std::function<bool()>& poeEOlha) {
    const QString marcas = nomeMySql(QStringLiteral("marcas"));
    bool espera = true; // until a wait for it ran out
    for (int tentativa = 1;; ++tentativa) {
        const bool comMarcas = espera && pegaMySql(marcas, kEsperaMarcas);
        espera = comMarcas;
        const bool vai = poeEOlha();
        if (comMarcas)
            soltaMySql(marcas);
        if (vai)
            return true;
        if (tentativa == kTentativas)
            return false;
        pausa();
    }
}

void TTravaDocumentos::travaLojaMySql() {
    // The store and command first: a refused command of the same kind knows
    // who holds the store.
    const QString marca = nomeMySql(QStringLiteral("loja/%1/%2").arg(m_loja).arg(codigo(m_comando)));
    if (!pegaMySql(marca))
        throw ETravaOcupada(m_comando, {m_comando, m_loja});
    if (!pegaMySql(nomeMySql(QStringLiteral("loja/%1").arg(m_loja)))) {
        // The holder took its command's lock before the store's and lets it
        // go after: when exactly one other command's lock is held, that is it.
        QStringList outras;
        QList<TComandoTravado> deQuem;
        for (TComandoTravado k : kDeLoja) {
            if (k != m_comando) {
                outras << nomeMySql(QStringLiteral("loja/%1/%2").arg(m_loja).arg(codigo(k)));
                deQuem << k;
            }
        }
        const QList<bool> livres = livresMySql(m_db, outras);
        TOcupante ocupante{std::nullopt, m_loja};
        if (livres.count(false) == 1)
            ocupante.Comando = deQuem.at(static_cast<int>(livres.indexOf(false)));
        throw ETravaOcupada(m_comando, ocupante);
    }
    const QString limpeza = nomeMySql(QStringLiteral("limpeza"));
    const bool vai = poeEOlhaMySql([&] {
        const QString vaga = pegaVagaMySql();
        if (vaga.isEmpty())
            throw ETravaOcupada(m_comando, {std::nullopt, 0, true});
        if (livresMySql(m_db, {limpeza}).front())
            return true;
        soltaMySql(vaga);
        return false;
    });
    if (!vai)
        throw ETravaOcupada(m_comando, {TComandoTravado::Limpeza, 0});
}

void TTravaDocumentos::travaLimpezaMySql() {
    const QString limpeza = nomeMySql(QStringLiteral("limpeza"));
    QStringList vagas;
    QList<TComandoTravado> deQuem;
    for (TComandoTravado k : kDeLoja) {
        for (int i = 0; i < kVagas; ++i) {
            vagas << vagaMySql(k, i);
            deQuem << k;
        }
    }
    QList<TComandoTravado> emUso;
    const bool vai = poeEOlhaMySql([&] {
        if (!pegaMySql(limpeza))
            throw ETravaOcupada(m_comando, {TComandoTravado::Limpeza, 0});
        const QList<bool> livres = livresMySql(m_db, vagas);
        emUso.clear();
        for (int i = 0; i < livres.size(); ++i)
            if (!livres.at(i) && !emUso.contains(deQuem.at(i)))
                emUso << deQuem.at(i);
        if (emUso.isEmpty())
            return true;
        soltaMySql(limpeza);
        return false;
    });
    if (!vai) {
        TOcupante ocupante;
        if (emUso.size() == 1)
            ocupante.Comando = emUso.front();
        throw ETravaOcupada(m_comando, ocupante);
    }
}

// ---- Firebird -----------------------------------------------------------------

QSqlDatabase TTravaDocumentos::monitorFirebird() const {
    return m_monitor.isEmpty() ? m_db : QSqlDatabase::database(m_monitor, false);
}

void TTravaDocumentos::soltaFirebird(const QString& variavel) {
    m_mantidas.removeAll(variavel);
    valorUnico(m_db, QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', :NOME, NULL) FROM RDB$DATABASE"),
               {{QStringLiteral(":NOME"), variavel}});
}

// While a command looks for the marks of the others, its Firebird mark holds
// its code after kAguardando; once it goes on, the code alone.
QString TTravaDocumentos::valorFirebird(bool aguardando) const {
    return aguardando ? kAguardando + codigo(m_comando) : codigo(m_comando);
}

// Puts up `variavel`, then looks at the marks of the other attachments that
// exclude it (`sqlOutras` selects the attachment, name and value of each)
// and goes on only when it finds none. Two that put up their marks together
// see each other; if both stepped back each time, both could be refused.
// So the one on the lower attachment keeps its mark and looks again while
// it sees only marks of higher attachments that are still looking: those
// find its mark and step back, and it goes on. A command that sees a mark of
// a lower attachment still looking steps back and tries again after a pause
// of its own; one that sees a command already going on is refused at once.
void TTravaDocumentos::travaFirebird(const QString& variavel, const QString& sqlOutras, const QVariantMap& params,
                                     const std::function<TOcupante(const QString&, const QString&)>& ocupanteDe) {
    const QString poe = QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', :NOME, :VALOR) FROM RDB$DATABASE");
    for (int tentativa = 1;; ++tentativa) {
        valorUnico(m_db, poe, {{QStringLiteral(":NOME"), variavel}, {QStringLiteral(":VALOR"), valorFirebird(true)}});
        m_mantidas << variavel;
        std::optional<TOcupante> emAndamento; // a command that goes on
        std::optional<TOcupante> aguardando;  // one still looking: the lowest attachment's
        bool menor = false;                   // some mark of a lower attachment
        for (int olhada = 1;; ++olhada) {
            emAndamento.reset();
            aguardando.reset();
            menor = false;
            qlonglong menorAnexo = 0;
            QSqlQuery outras = platform::AbreConsulta(monitorFirebird(), sqlOutras, params, false);
            while (platform::ProximaLinha(outras)) {
                const qlonglong anexo = outras.value(0).toLongLong();
                const QString valor = outras.value(2).toString().trimmed();
                const TOcupante quem = ocupanteDe(outras.value(1).toString().trimmed(), valor);
                menor = menor || anexo < m_anexo;
                if (!valor.startsWith(kAguardando)) {
                    emAndamento = quem;
                    break;
                }
                if (!aguardando || anexo < menorAnexo) {
                    aguardando = quem;
                    menorAnexo = anexo;
                }
            }
            outras.finish();
            if (!emAndamento && !aguardando) {
                valorUnico(m_db, poe,
                           {{QStringLiteral(":NOME"), variavel}, {QStringLiteral(":VALOR"), valorFirebird(false)}});
                return;
            }
            if (emAndamento || menor || olhada == kOlhadas)
                break;
            pausa();
        }
        soltaFirebird(variavel);
        if (emAndamento)
            throw ETravaOcupada(m_comando, *emAndamento);
        if (tentativa == kTentativas || !menor)
            throw ETravaOcupada(m_comando, *aguardando);
        pausa();
    }
}

void TTravaDocumentos::travaLojaFirebird() {
    const QString minha = kPrefixoLoja + QString::number(m_loja);
    const QVariantMap nomes{{QStringLiteral(":LOJA"), minha}, {QStringLiteral(":LIMPEZA"), kVariavelLimpeza}};
    // This attachment's own commands first.
    const QSqlQuery aqui =
        platform::AbreConsulta(m_db,
                               QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', :LOJA), "
                                              "RDB$GET_CONTEXT('USER_SESSION', :LIMPEZA) FROM RDB$DATABASE"),
                               nomes, true);
    if (!aqui.value(0).isNull())
        throw ETravaOcupada(m_comando, {comandoDoCodigo(aqui.value(0).toString()), m_loja});
    if (!aqui.value(1).isNull())
        throw ETravaOcupada(m_comando, {TComandoTravado::Limpeza, 0});
    QVariantMap deOutras = nomes;
    deOutras.insert(QStringLiteral(":PROPRIA"), m_anexo);
    travaFirebird(minha,
                  QStringLiteral("SELECT MON$ATTACHMENT_ID, MON$VARIABLE_NAME, MON$VARIABLE_VALUE FROM "
                                 "MON$CONTEXT_VARIABLES WHERE MON$ATTACHMENT_ID <> :PROPRIA AND (MON$VARIABLE_NAME = "
                                 ":LOJA OR MON$VARIABLE_NAME = :LIMPEZA)"),
                  deOutras, [this](const QString& variavel, const QString& valor) {
                      return variavel == kVariavelLimpeza ? TOcupante{TComandoTravado::Limpeza, 0}
                                                          : TOcupante{comandoDoCodigo(valor), m_loja};
                  });
}

void TTravaDocumentos::travaLimpezaFirebird() {
    if (!valorUnico(m_db, QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', :NOME) FROM RDB$DATABASE"),
                    {{QStringLiteral(":NOME"), kVariavelLimpeza}})
             .isNull())
        throw ETravaOcupada(m_comando, {TComandoTravado::Limpeza, 0});
    // Every store's import or generation, this attachment's too.
    travaFirebird(kVariavelLimpeza,
                  QStringLiteral("SELECT MON$ATTACHMENT_ID, MON$VARIABLE_NAME, MON$VARIABLE_VALUE FROM "
                                 "MON$CONTEXT_VARIABLES WHERE MON$VARIABLE_NAME STARTING WITH :PREFIXO OR "
                                 "(MON$VARIABLE_NAME = :NOME AND MON$ATTACHMENT_ID <> :PROPRIA)"),
                  {{QStringLiteral(":PREFIXO"), kPrefixoLoja},
                   {QStringLiteral(":NOME"), kVariavelLimpeza},
                   {QStringLiteral(":PROPRIA"), m_anexo}},
                  [](const QString& variavel, const QString& valor) {
                      return variavel == kVariavelLimpeza
                                 ? TOcupante{TComandoTravado::Limpeza, 0}
                                 : TOcupante{comandoDoCodigo(valor), variavel.mid(kPrefixoLoja.size()).toInt()};
                  });
}

void TTravaDocumentos::soltaTudo() {
    // The store's lock before its command's: see travaLojaMySql.
    while (!m_mantidas.isEmpty()) {
        const QString nome = m_mantidas.last();
        if (m_firebird)
            soltaFirebird(nome);
        else
            soltaMySql(nome);
    }
}

} // namespace importacao
