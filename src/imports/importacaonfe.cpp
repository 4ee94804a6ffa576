#include "importacaonfe.h"
#include "esquema.h"

#include "nfe/chaveacesso.h"
#include "nfe/chavexml.h"
#include "nfe/distribuicao.h"
#include "nfe/eventos.h"
#include "nfe/leitor.h"
#include "nfe/nfe_conversao.h"
#include "nfe/notasfiscais.h"
#include "nfse/arquivo_nfse.h"
#include "platform/consulta.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/ui.h"
#include "travadocumentos.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace importacao {

namespace {

const QString kEntrada = QStringLiteral("Entrada");
const QString kSaida = QStringLiteral("Saida");
const QString kAutorizada = QStringLiteral("AUTORIZADA");
const QString kCancelada = QStringLiteral("CANCELADA");

// Hides the gauge when the walk leaves by an exception.
class TEscondeProgresso {
public:
    explicit TEscondeProgresso(TLogImportacao& log) : m_log(log) {}
    ~TEscondeProgresso() {
        if (m_ativo)
            m_log.EscondeProgresso();
    }
    TEscondeProgresso(const TEscondeProgresso&) = delete;
    TEscondeProgresso& operator=(const TEscondeProgresso&) = delete;
    void Solta() { m_ativo = false; }

private:
    TLogImportacao& m_log;
    bool m_ativo = true;
};

// The purpose code as the document writes it ("finNFe" of its "ide" group,
// found as the NF-e reader finds it); empty when it has none.
QString codigoFinalidade(const nfe::NotaFiscal& nota) {
    nfe::TLeitor leitor;
    leitor.Arquivo = QString::fromUtf8(nota.XMLOriginal);
    leitor.DefineGrupo(leitor.Arquivo);
    if (!leitor.Extrai(1, u"ide"))
        return {};
    return leitor.rCampo(nfe::tcStr, QLatin1String("finNFe")).AsString().trimmed();
}

// Whether every "finNFe" the text holds, in any letter case, is an element
// "<finNFe>1</finNFe>" to "<finNFe>4</finNFe>": then the purpose code, found
// wherever the reader finds it, is one of those, or absent.
bool soFinalidadesConhecidas(const QByteArray& xml) {
    static constexpr char kNome[] = "finnfe";
    const QByteArrayView x(xml);
    for (qsizetype p = 0; p + 6 <= x.size(); ++p) {
        if ((x[p] | 0x20) != 'f')
            continue;
        qsizetype k = 1;
        while (k < 6 && (x[p + k] | 0x20) == kNome[k])
            ++k;
        if (k < 6)
            continue;
        // "<finNFe>" d "</finNFe>", as written
        if (p < 1 || p + 17 > x.size() || !x.sliced(p - 1).startsWith("<finNFe>") || x[p + 7] < '1' || x[p + 7] > '4' ||
            !x.sliced(p + 8).startsWith("</finNFe>"))
            return false;
        p += 15; // past the "finNFe" of the end tag
    }
    return true;
}

// Why a document whose purpose the model has no member for (a credit or a
// debit note) is not imported: it would be read as a normal one. Empty when
// the purpose is one the model carries, or absent.
QString finalidadeSemCodigo(const nfe::NotaFiscal& nota) {
    if (soFinalidadesConhecidas(nota.XMLOriginal))
        return {};
    const QString codigo = codigoFinalidade(nota);
    bool conhecida = false;
    nfe::StrToFinNFe(conhecida, codigo);
    if (codigo.isEmpty() || conhecida)
        return {};
    const QString nome = codigo == QLatin1String("5")   ? QStringLiteral("nota de crédito")
                         : codigo == QLatin1String("6") ? QStringLiteral("nota de débito")
                                                        : QStringLiteral("finalidade desconhecida");
    return QStringLiteral("a NF-e nº %1 (chave %2) é de finalidade %3 (%4), que o sistema não escritura: o documento "
                          "não foi importado")
        .arg(nota.NFe.Ide.nNF)
        .arg(nota.NFe.infNFe.ID.mid(3, 44), codigo, nome);
}

// What the walk stores of one NF-e of a file, taken when the file's keys are
// checked: the walk reads each NF-e once, and a file of thousands of them
// holds these few fields of each, not the documents.
struct TNFeLida {
    QString finalidade; // why its purpose keeps it out (finalidadeSemCodigo); empty when it does not
    QString chave;      // the access key of its Id
    int modelo = 0;
    int serie = 0;
    int numero = 0;
    platform::TDateTime emissao = 0;
    double valor = 0;
    nfe::TpcnTipoNFe tpNF = nfe::TpcnTipoNFe::tnSaida;
    nfe::TpcnTipoAmbiente tpAmb = nfe::TpcnTipoAmbiente::taProducao;
    int status = 0;                 // nfe::StatusNFe
    QString emitente, destinatario; // CNPJ or CPF as written
    QString nomeEmitente, nomeDestinatario;
};

TNFeLida nfeLida(const nfe::NotaFiscal& nota) {
    const nfe::TNFe& nf = nota.NFe;
    TNFeLida l;
    l.finalidade = finalidadeSemCodigo(nota);
    l.chave = nf.infNFe.ID.mid(3, 44);
    l.modelo = nf.Ide.modelo;
    l.serie = nf.Ide.serie;
    l.numero = nf.Ide.nNF;
    l.emissao = nf.Ide.dEmi;
    l.valor = nf.Total.ICMSTot.vNF.toDouble();
    l.tpNF = nf.Ide.tpNF;
    l.tpAmb = nf.Ide.tpAmb;
    l.status = nfe::StatusNFe(nf);
    l.emitente = nf.Emit.CNPJCPF;
    l.destinatario = nf.Dest.CNPJCPF;
    l.nomeEmitente = nf.Emit.xNome;
    l.nomeDestinatario = nf.Dest.xNome;
    return l;
}

// What the walk's file reader found in a file: its NF-e documents (with the
// events beside them), events alone, or nothing to import, and why.
struct TConteudoArquivo {
    enum class Tipo { Documentos, SoEventos, Inutilizacoes, Recusado };
    Tipo tipo = Tipo::Recusado;
    QString motivo;                   // why it is not imported (Recusado)
    QList<nfe::TEventoNFe> eventos{}; // the file's events (Documentos, SoEventos, Inutilizacoes)
    QStringList chaves{};             // the access keys of its NF-e, in order (Documentos)
    std::vector<TNFeLida> notas{};    // its NF-e as read, in order (Documentos)
    // its answers voiding numbers (Inutilizacoes; beside NF-e, Documentos)
    QList<nfe::TInutilizacaoNFe> inutilizacoes{};
    // what an answer of the distribution service held besides its documents
    QStringList avisos{};
};

TConteudoArquivo recusado(QString motivo) {
    return {TConteudoArquivo::Tipo::Recusado, std::move(motivo)};
}

// Whether the file holds NFS-e that "Importar XML NFS-e" reads.
bool ehNFSe(const QByteArray& dados) {
    try {
        // a municipal portal's list of answers in one file is NFS-e too
        for (const nfse::TRespostaNFSe& r : nfse::RespostasDoArquivo(dados))
            if (!r.Documentos.isEmpty())
                return true;
        return false;
    } catch (const platform::Exception&) {
        return false;
    }
}

// Reads the bytes of one file into `notas` by its one parse (nfe::TNotasFiscais, which
// reads its documents one at a time): not well-formed, "XML malformado"; its
// documents, each read once to check its key and kept as the walk stores it
// (TNFeLida); or, when it holds none, its
// events, each one inside an NFS-e that the NFS-e reader takes from the file
// acting on nothing (the reader is asked only then); or why nothing of it is
// imported (one of its NF-e under a key that does not name it among the
// reasons: then neither its other NF-e nor its events act). Running out of
// memory is no reason of the file's: std::bad_alloc ends the import.
TConteudoArquivo leConteudo(nfe::TNotasFiscais& notas, QByteArray& dados, const QString& caminho) {
    try {
        notas.LoadFromFileData(dados, caminho, true);
        if (!notas.BemFormado())
            return recusado(QStringLiteral("XML malformado"));
        if (notas.Documentos() == 0 && !notas.Inutilizacoes().isEmpty())
            return {TConteudoArquivo::Tipo::Inutilizacoes, {}, notas.Eventos(), {}, {}, notas.Inutilizacoes()};
        if (notas.Documentos() == 0) {
            QList<nfe::TEventoNFe> eventos = notas.Eventos();
            if (!eventos.isEmpty()) {
                const auto fora = [](const nfe::TEventoNFe& e) { return e.OutroDocumento.isEmpty(); };
                if (std::any_of(eventos.cbegin(), eventos.cend(), fora) && ehNFSe(dados)) {
                    const QString nfse = QStringLiteral("uma NFS-e (<%1>)").arg(notas.Raiz());
                    for (nfe::TEventoNFe& e : eventos)
                        if (fora(e))
                            e.OutroDocumento = nfse;
                }
                return {TConteudoArquivo::Tipo::SoEventos, {}, std::move(eventos)};
            }
            if (ehNFSe(dados))
                return recusado(
                    QStringLiteral("o arquivo é de NFS-e, e não de NF-e: importe-o com \"Importar XML NFS-e\""));
            return recusado(QStringLiteral("o arquivo não contém NF-e"));
        }
        // The list holds the file's text: its bytes are of no more use.
        dados = QByteArray();
        // Every NF-e of the file must carry a key that names it, before
        // anything of the file (its documents, its events) acts.
        QStringList chaves;
        std::vector<TNFeLida> lidas;
        lidas.reserve(static_cast<std::size_t>(notas.Documentos()));
        for (int i = 0; i < notas.Documentos(); ++i) {
            const nfe::NotaFiscal& nota = *notas.LeDocumento(i);
            if (QString motivo = nfe::MotivoChaveAlheia(nota.NFe); !motivo.isEmpty())
                return recusado(std::move(motivo));
            lidas.push_back(nfeLida(nota));
            chaves << lidas.back().chave;
        }
        return {TConteudoArquivo::Tipo::Documentos,
                {},
                notas.Eventos(),
                std::move(chaves),
                std::move(lidas),
                notas.Inutilizacoes()};
    } catch (const platform::Exception& e) {
        return recusado(e.message());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        return recusado(QStringLiteral("falha inesperada na leitura (%1)").arg(QString::fromLocal8Bit(e.what())));
    }
}

// An answer of the distribution service is read as a file of the documents
// its entries hold, the others named.
TConteudoArquivo leArquivo(nfe::TNotasFiscais& notas, const QString& caminho) {
    TArquivoLido lido = LeArquivoXml(caminho, LimiteArquivoNFe);
    if (!lido.Lido())
        return recusado(lido.Motivo);
    nfe::TDistribuicao distribuicao = nfe::LeDistribuicao(lido.Dados, LimiteArquivoNFe);
    if (!distribuicao.Resposta)
        return leConteudo(notas, lido.Dados, caminho);
    TConteudoArquivo c = distribuicao.Documentos == 0
                             ? recusado(QStringLiteral(
                                   "a resposta do serviço de distribuição não traz nenhuma NF-e nem evento completo"))
                             : leConteudo(notas, distribuicao.Texto, caminho);
    c.avisos = std::move(distribuicao.Avisos);
    return c;
}

} // namespace

bool XmlBemFormado(const QString& texto) {
    return nfe::LeituraDoTexto(texto).BemFormado;
}

QString SituacaoDoStatus(int cStat) {
    switch (cStat) {
    case 100:
    case 150:
        return kAutorizada;
    case 101:
        return kCancelada;
    case 110:
        return QStringLiteral("DENEGADA");
    default:
        return {};
    }
}

QString IdentificaInutilizacao(const nfe::TInutilizacaoNFe& i) {
    const auto ou = [](const QString& v) { return v.isEmpty() ? QStringLiteral("não informado") : v; };
    return QStringLiteral("modelo %1, série %2, números %3 a %4")
        .arg(ou(i.mod), ou(i.serie), ou(i.nNFIni), ou(i.nNFFin));
}

TFaixaInutilizada FaixaInutilizada(const nfe::TInutilizacaoNFe& i, const QString& cnpjLoja) {
    TFaixaInutilizada f;
    const auto recusa = [&f](QString motivo) {
        f.Motivo = std::move(motivo);
        return f;
    };
    // A whole number of digits only, from `minimo` to `maximo`; -1 otherwise.
    const auto numero = [](const QString& texto, qint64 minimo, qint64 maximo) -> qint64 {
        const bool digitos = !texto.isEmpty() && texto.size() <= 9 &&
                             std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const qint64 v = digitos ? texto.toLongLong() : -1;
        return v >= minimo && v <= maximo ? v : -1;
    };
    if (!i.OutroDocumento.isEmpty())
        return recusa(QStringLiteral("a inutilização está dentro de outro documento fiscal, %1: não vale para "
                                     "nenhuma NF-e")
                          .arg(i.OutroDocumento));
    if (i.cStat == 0)
        return recusa(QStringLiteral("o arquivo traz o pedido de inutilização sem a resposta da SEFAZ (sem cStat): "
                                     "importe o arquivo da resposta (procInutNFe ou retInutNFe)"));
    if (i.cStat != 102)
        return recusa(QStringLiteral("a SEFAZ não homologou a inutilização (cStat %1%2): só a de cStat 102 inutiliza "
                                     "os números")
                          .arg(i.cStat)
                          .arg(i.xMotivo.isEmpty() ? QString() : QStringLiteral(", ") + i.xMotivo));
    if (cnpjLoja.isEmpty() ||
        i.CNPJ.rightJustified(14, QLatin1Char('0')) != cnpjLoja.rightJustified(14, QLatin1Char('0')))
        return recusa(QStringLiteral("a inutilização é do CNPJ %1, e não do da loja (%2): só a loja que emite "
                                     "inutiliza os seus números")
                          .arg(i.CNPJ.isEmpty() ? QStringLiteral("não informado") : i.CNPJ, cnpjLoja));
    if (i.mod != QLatin1String("55") && i.mod != QLatin1String("65"))
        return recusa(QStringLiteral("o modelo \"%1\" não é de NF-e (55) nem de NFC-e (65)").arg(i.mod));
    const qint64 serie = numero(i.serie, 0, 999);
    if (serie < 0)
        return recusa(QStringLiteral("a série \"%1\" não é um número de 0 a 999").arg(i.serie));
    const qint64 inicio = numero(i.nNFIni, 1, 999999999), fim = numero(i.nNFFin, 1, 999999999);
    if (inicio < 0 || fim < inicio)
        return recusa(QStringLiteral("a faixa de números \"%1\" a \"%2\" não é uma faixa de 1 a 999999999")
                          .arg(i.nNFIni, i.nNFFin));
    if (fim - inicio + 1 > LimiteInutilizados)
        return recusa(QStringLiteral("a faixa de %1 a %2 tem %3 números, mais que os %4 que o sistema grava de uma "
                                     "inutilização: confira o pedido (uma faixa tão grande costuma ser um número "
                                     "digitado errado)")
                          .arg(inicio)
                          .arg(fim)
                          .arg(fim - inicio + 1)
                          .arg(LimiteInutilizados));
    const QDateTime data = QDateTime::fromString(i.dhRecbto.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!data.isValid())
        return recusa(i.dhRecbto.isEmpty()
                          ? QStringLiteral("a resposta da SEFAZ não traz a data do registro (dhRecbto)")
                          : QStringLiteral("a data do registro da resposta (dhRecbto) \"%1\" não é uma data e hora")
                                .arg(i.dhRecbto));
    f.Modelo = i.mod.toInt();
    f.Serie = static_cast<int>(serie);
    f.Inicio = inicio;
    f.Fim = fim;
    f.Data = data;
    return f;
}

QString MotivoLojaSemCNPJ(int codLoja) {
    return QStringLiteral("Atenção! A loja %1 está sem CNPJ no cadastro da retaguarda (campo \"CGC\" da tabela "
                          "\"loja\"): sem ele não se sabe quais NF-e são da loja, e nenhum arquivo foi lido. "
                          "Informe o CNPJ da loja na retaguarda e importe de novo.")
        .arg(codLoja);
}

QString LinhaCancelamento(const TLinhaImportada& linha) {
    return QStringLiteral("NF-e cancelada: %1, emitida em %2, passou a CANCELADA (se o mês já foi entregue, gere e "
                          "entregue os arquivos dele de novo)")
        .arg(nfe::IdentificaDocumento(linha.Modelo, linha.Numero, linha.XML),
             linha.Data_Emissao.toString(QStringLiteral("dd/MM/yyyy")));
}

QString LinhaRecebidaCancelada(const QString& documento, const QDateTime& emissao) {
    return QStringLiteral("NF-e recebida cancelada, não importada: %1, emitida em %2")
        .arg(documento, emissao.toString(QStringLiteral("dd/MM/yyyy")));
}

namespace {

// One walk of a folder (TImportacaoNFe::ImportaPasta): it holds the store's
// lock from its start to its destruction, stores the documents its
// files bring, keeps the cancellations their events carry for the end, and
// writes the end line. The end box waits in Caixa() for ImportaPasta to show
// it once the walk, and its lock, are gone: a box nobody answers holds up
// no other station.
class TPasseioNFe {
public:
    TPasseioNFe(TTabelaImportada& tabela, TLogImportacao& log, TContagemImportacao& contagem, TTipoImportacao tipo,
                const TLojaImportacao& loja, QString& arquivoAtual)
        : m_tabela(tabela), m_log(log), m_c(contagem), m_tipo(tipo), m_loja(loja), m_atual(arquivoAtual),
          m_sep(TImportacaoNFe::Separador(tipo)), m_guarda(log) {}

    TResultadoImportacao Percorre(const QString& pasta);
    const QString& Caixa() const { return m_caixa; }

private:
    // A file of events alone, and what its events did. It counts once, when
    // its last event is settled: a file whose events cancelled a stored row,
    // a file of events applied; else one that found a cancellation in place
    // already, stored already; else a file not applied.
    struct TArquivoEventos {
        QString nome;
        int eventos = 0;   // events the file carries
        int pendentes = 0; // cancellations waiting for the end of the walk
        int aplicados = 0; // cancellations that cancelled a stored row
        int emVigor = 0;   // cancellations whose rows were cancelled already
    };
    // A cancellation of a file of events alone, met in the walk, with the
    // file that carries it (its index in m_arquivosEventos).
    struct TCancelamento {
        QString chave, nome;
        int arquivo = 0;
    };

    std::optional<TResultadoImportacao> importaArquivo(nfe::TNotasFiscais& notas, const QString& caminho,
                                                       const QString& nome);
    std::optional<TResultadoImportacao> importaDocumento(const TNFeLida& nf, const QByteArray& xml,
                                                         const QString& nome);
    void importaInutilizacoes(const TConteudoArquivo& conteudo, const QString& nome);
    // Stores the numbers of one answer voiding them: how many were stored
    // and how many were stored already as voided.
    std::pair<int, int> guardaInutilizados(const TFaixaInutilizada& faixa, const QString& xml, const QString& nome);
    void guardaDocumento(const TDocumentoImportado& doc, bool comModelo, const QString& nome);
    void recusaConflito(const TDocumentoImportado& doc, const TLinhaImportada& guardada, const QString& nome);
    void naoImportado(const QString& nome, const QString& numero, const QString& motivo, bool naLeitura);
    void cancela(const TLinhaImportada& linha);
    int cancelaChave(const QString& chave);
    void naoAplicado(const QString& nome, const QString& chave, const QString& motivo);
    void guardaEventos(const QList<nfe::TEventoNFe>& eventos, const QString& nome, const QStringList& chaves,
                       int arquivo);
    void fechaArquivoEventos(const TArquivoEventos& a);
    void aplicaPendentes();
    TResultadoImportacao recusa(const QString& texto);
    void encerraComErro(const QString& texto);
    // The connection to the server was lost while the file `nome` was
    // stored: Percorre ends the walk with semConexao.
    struct TConexaoPerdida {
        QString nome;
    };
    // A database error ends the walk with the file named in the log and in
    // the exception; a lost connection, with what was stored (semConexao).
    template <typename Passo> void noBanco(const QString& nome, Passo&& passo) {
        try {
            passo();
        } catch (const platform::Exception& e) {
            if (platform::EhConexaoPerdida(e))
                throw TConexaoPerdida{nome};
            const QString texto = QStringLiteral("Erro ao gravar no banco de dados o arquivo ") + nome +
                                  QStringLiteral(": ") + e.message();
            encerraComErro(texto);
            throw platform::Exception(texto);
        }
    }
    void contaLoteParado(int alcancadas);
    TResultadoImportacao termina();
    TResultadoImportacao interrompe(const QString& depois, const QString& seguintes);
    TResultadoImportacao semMemoria();
    TResultadoImportacao semConexao(const QString& nome);
    TResultadoImportacao paraComErro(const QString& motivo,
                                     const QString& prefixo = QStringLiteral("Processo com erro: "));
    void fecha(TResultadoImportacao resultado, const QString& complemento = QString());

    TTabelaImportada& m_tabela;
    TLogImportacao& m_log;
    TContagemImportacao& m_c;
    const TTipoImportacao m_tipo;
    const TLojaImportacao m_loja;
    QString& m_atual; // the file being imported, named when memory runs out
    const QString m_sep;
    TEscondeProgresso m_guarda;
    std::optional<TTravaDocumentos> m_trava;
    int m_avisos = 0;      // lines that only inform
    bool m_noLote = false; // the file being stored holds several NF-e
    int m_arquivos = 0;    // the folder's files
    int m_indice = 0;      // the file being stored, from 0
    int m_documentos = 0;  // the NF-e of that file while they are stored, else 0
    int m_documento = 0;   // the NF-e being stored, from 0
    std::vector<TArquivoEventos> m_arquivosEventos;
    // In the order met; applied from m_aplicadas on once every file is
    // stored, or before the walk ends otherwise.
    QList<TCancelamento> m_pendentes;
    qsizetype m_aplicadas = 0;
    QString m_caixa;
};

TResultadoImportacao TPasseioNFe::Percorre(const QString& pasta) {
    // Whose documents the files hold is told by the store's CNPJ: without
    // it no file is read.
    if (platform::CNPJAlfanumerico(m_loja.CNPJ_COMPLETO).isEmpty()) {
        m_caixa = MotivoLojaSemCNPJ(m_loja.COD_LOJA);
        encerraComErro(m_caixa);
        return TResultadoImportacao::Recusada;
    }
    const QStringList arquivos = ArquivosXml(pasta);
    const QDir dir(pasta);
    m_log.MostraProgresso(static_cast<int>(arquivos.size()));
    m_c.NaPasta = static_cast<int>(arquivos.size());
    // One import of a store at a time, from every station.
    try {
        m_trava.emplace(m_tabela.Conexao(), m_loja.COD_LOJA);
    } catch (const ETravaOcupada& e) {
        // Refused as every command is: why, then the end line with the
        // counts; the window shows why.
        m_guarda.Solta();
        RegistraRecusa(m_log, m_sep, e.message(),
                       FimComArquivos(LinhaEncerrada(NomeDoProcesso(TImportacaoNFe::LinhaInicial(m_tipo))), m_c));
        throw;
    } catch (const platform::Exception& e) {
        if (platform::EhConexaoPerdida(e))
            return semConexao(QString());
        encerraComErro(e.message());
        throw;
    }
    // A database of an earlier version is brought to this one before the
    // first file; one that cannot be ends the walk with the counts.
    try {
        m_tabela.AtualizaEstrutura([this](const QString& linha) {
            Registra(m_log, m_sep, linha);
            ++m_avisos;
            m_log.ProcessaEventos();
        });
    } catch (const EAtualizacaoDoBanco& e) {
        return paraComErro(e.message());
    } catch (const platform::Exception& e) {
        if (platform::EhConexaoPerdida(e))
            return semConexao(QString());
        encerraComErro(e.message());
        throw;
    }
    try {
        nfe::TNFeComponente componente;
        componente.NotasFiscais.DefineLeitura(nfe::TNotasFiscais::TLeitura::UmPorVez);
        QString anterior;
        m_arquivos = static_cast<int>(arquivos.size());
        for (m_indice = 0; m_indice < m_arquivos; ++m_indice) {
            const QString& nome = arquivos[m_indice];
            if (!anterior.isEmpty() && m_log.ParadaPedida())
                return interrompe(QStringLiteral("do arquivo ") + anterior,
                                  QStringLiteral("os arquivos seguintes não foram lidos"));
            m_atual = nome;
            m_log.ProcessaEventos();
            if (auto fim = importaArquivo(componente.NotasFiscais, dir.filePath(nome), nome))
                return *fim;
            m_log.AvancaProgresso();
            anterior = nome;
        }
        return termina();
    } catch (const TConexaoPerdida& perda) {
        return semConexao(perda.nome);
    } catch (const std::bad_alloc&) {
        // Unwound: the document list and the file being read are freed.
        return semMemoria();
    }
}

// Reads and stores one file; a refused document gives the walk's end.
std::optional<TResultadoImportacao> TPasseioNFe::importaArquivo(nfe::TNotasFiscais& notas, const QString& caminho,
                                                                const QString& nome) {
    notas.Clear();
    const TConteudoArquivo conteudo = leArquivo(notas, caminho);
    for (const QString& aviso : conteudo.avisos) {
        Registra(m_log, m_sep, QStringLiteral("Arquivo %1, %2").arg(nome, aviso));
        ++m_avisos;
    }
    if (conteudo.tipo == TConteudoArquivo::Tipo::Recusado) {
        // A file without a readable NF-e is named in the log and passed over.
        RegistraArquivoIgnorado(m_log, m_sep, nome, conteudo.motivo);
        ++m_c.Ignorados;
        return std::nullopt;
    }
    if (const nfe::TBytesForaDoUTF8& fora = notas.ForaDoUTF8(); fora.Bytes > 0) {
        Registra(m_log, m_sep, LinhaBytesWin1252(nome, fora.Bytes, fora.Linha, fora.Declarada));
        ++m_avisos;
    }
    if (conteudo.tipo == TConteudoArquivo::Tipo::Inutilizacoes) {
        importaInutilizacoes(conteudo, nome);
        return std::nullopt;
    }
    for (const nfe::TInutilizacaoNFe& i : conteudo.inutilizacoes) {
        // Beside NF-e an answer voiding numbers is no file of its own.
        Registra(m_log, m_sep,
                 QStringLiteral("Inutilização do arquivo %1 não importada (%2): o arquivo traz NF-e, e uma resposta de "
                                "inutilização só é lida num arquivo dela, sem NF-e")
                     .arg(nome, IdentificaInutilizacao(i)));
        ++m_avisos;
    }
    if (conteudo.tipo == TConteudoArquivo::Tipo::SoEventos) {
        // A file of events alone: its cancellations applied at the end.
        const int indice = static_cast<int>(m_arquivosEventos.size());
        m_arquivosEventos.push_back({nome, static_cast<int>(conteudo.eventos.size())});
        guardaEventos(conteudo.eventos, nome, {}, indice);
        if (m_arquivosEventos.back().pendentes == 0)
            fechaArquivoEventos(m_arquivosEventos.back());
        return std::nullopt;
    }

    // The events of the file's own NF-e were read into them (their
    // cancellations); any other is named now. Then each NF-e of the file, in
    // order, as it was read when the file's keys were checked.
    guardaEventos(conteudo.eventos, nome, conteudo.chaves, -1);
    const int documentos = static_cast<int>(conteudo.notas.size());
    m_noLote = documentos > 1;
    m_documentos = documentos;
    // The gauge advances once per NF-e, and the window answers between them.
    if (m_noLote)
        m_log.AmpliaProgresso(documentos - 1);
    for (m_documento = 0; m_documento < documentos; ++m_documento) {
        if (auto fim = importaDocumento(conteudo.notas[static_cast<std::size_t>(m_documento)],
                                        notas.XMLOriginalDoDocumento(m_documento), nome))
            return fim;
        if (!m_noLote)
            continue;
        // the file is one of Lotes from its first NF-e counted
        if (m_documento == 0)
            ++m_c.Lotes;
        ++m_c.NFeDosLotes;
        if (m_documento + 1 == documentos)
            break;
        m_log.AvancaProgresso();
        m_log.ProcessaEventos();
        if (m_log.ParadaPedida())
            return interrompe(
                QStringLiteral("da NF-e %1 de %2 do arquivo %3").arg(m_documento + 1).arg(documentos).arg(nome),
                QStringLiteral("as NF-e seguintes do arquivo e os arquivos seguintes não foram lidos"));
    }
    m_documentos = 0;
    return std::nullopt;
}

// Classifies and stores one NF-e of the file `nome` (`xml`: its stored text);
// a refused document gives the walk's end.
std::optional<TResultadoImportacao> TPasseioNFe::importaDocumento(const TNFeLida& nf, const QByteArray& xml,
                                                                  const QString& nome) {
    if (!nf.finalidade.isEmpty()) {
        naoImportado(nome, QString::number(nf.numero), nf.finalidade, true);
        return std::nullopt;
    }
    TDocumentoImportado doc;
    doc.Chave = nf.chave;
    doc.Modelo = nf.modelo;
    doc.Numero = QString::number(nf.numero);
    doc.Data_Emissao = platform::QDateTimeFromDateTime(nf.emissao);
    doc.Valor = nf.valor;
    doc.XML = QString::fromUtf8(xml);
    doc.Loja = m_loja.COD_LOJA;
    const QString& emitente = nf.emitente;
    const QString& dest = nf.destinatario;
    // Compared by their digits and letters (the store's CNPJ is never empty
    // here: Percorre refuses a store without one).
    const QString cnpjLoja = platform::CNPJAlfanumerico(m_loja.CNPJ_COMPLETO);
    const bool emitLoja = platform::CNPJAlfanumerico(emitente) == cnpjLoja;
    const bool destLoja = platform::CNPJAlfanumerico(dest) == cnpjLoja;
    const bool entradaPropria = emitLoja && nf.tpNF == nfe::TpcnTipoNFe::tnEntrada;
    // "a NFC-e nº 12 (chave ...)"
    const QString qual =
        QStringLiteral("a %1 nº %2 (chave %3)")
            .arg(doc.Modelo == 65 ? QStringLiteral("NFC-e") : QStringLiteral("NF-e"), doc.Numero, doc.Chave);
    if (nf.tpAmb == nfe::TpcnTipoAmbiente::taHomologacao) {
        naoImportado(nome, doc.Numero,
                     qual + QStringLiteral(" é do ambiente de homologação da SEFAZ (tpAmb 2), um documento de teste "
                                           "sem valor fiscal: não é compra nem venda da loja"),
                     false);
        return std::nullopt;
    }
    // A received NF-e names the store as its recipient (or as the emitter
    // of its own entry NF-e), an issued one as its emitter; one of which the
    // store is neither is another company's.
    if (!emitLoja && !destLoja) {
        const auto parte = [](const QString& cnpjCpf) {
            return cnpjCpf.isEmpty() ? QStringLiteral("não informado") : cnpjCpf;
        };
        naoImportado(nome, doc.Numero,
                     qual + QStringLiteral(" é de outra empresa: emitente %1, destinatário %2, e a loja (CNPJ %3) não "
                                           "é nenhum dos dois")
                                .arg(parte(emitente), parte(dest), cnpjLoja),
                     false);
        return std::nullopt;
    }

    if (m_tipo == TTipoImportacao::Entrada) {
        if (emitLoja && !destLoja && !entradaPropria)
            return recusa(QStringLiteral("Atenção! NF-e/NFC-e de saída na importação de entrada - Chave: ") +
                          doc.Chave);
        doc.Situacao = SituacaoDoStatus(nf.status);
        // The other party: the emitter, or the recipient of the store's own
        // entry NF-e.
        const bool propria = emitLoja && !destLoja;
        doc.CNPJ_CPF = propria ? dest : emitente;
        doc.Razao_Social = propria ? nf.nomeDestinatario : nf.nomeEmitente;
        if (doc.Situacao.isEmpty())
            return recusa(QStringLiteral("Atenção! NF-e sem tag de autorização no xml - Chave: ") + doc.Chave);
        doc.Origem = kEntrada;
        if (doc.Situacao == kAutorizada) {
            guardaDocumento(doc, false, nome);
        } else if (doc.Situacao == kCancelada) {
            // Not stored: a cancelled purchase is no entry. One stored
            // before its cancellation is cancelled; one whose number is
            // stored under another key is refused.
            noBanco(nome, [&] {
                if (cancelaChave(doc.Chave) >= 0) {
                    ++m_c.Repetidos;
                } else if (const TLinhaImportada outra = m_tabela.ProcuraConflito(doc); outra.ID != 0) {
                    recusaConflito(doc, outra, nome);
                } else {
                    Registra(m_log, m_sep,
                             LinhaRecebidaCancelada(nfe::IdentificaDocumento(nf.modelo, nf.serie, nf.numero, doc.Chave),
                                                    doc.Data_Emissao));
                    ++m_avisos;
                    ++m_c.RecebidasDeixadas;
                }
            });
        } else {
            ++m_c.RecebidasDeixadas; // denied: no entry either
        }
    } else {
        doc.Origem = nf.tpNF == nfe::TpcnTipoNFe::tnEntrada ? kEntrada : kSaida;
        if (destLoja) {
            if (!emitLoja)
                return recusa(QStringLiteral("Atenção! NF-e/NFC-e de entrada na importação de saída - Chave: ") +
                              doc.Chave);
            doc.Origem = kEntrada;
        }
        doc.Situacao = SituacaoDoStatus(nf.status);
        if (doc.Situacao.isEmpty())
            return recusa(QStringLiteral("Atenção! NF-e/NFC-e sem tag de autorização no xml - Chave: ") + doc.Chave);
        doc.CNPJ_CPF = dest;
        doc.Razao_Social = nf.nomeDestinatario;
        guardaDocumento(doc, true, nome);
    }
    return std::nullopt;
}

// A file of answers voiding numbers: each answer's numbers stored as voided
// ones, in the issued imports only; a refused answer named with why. The
// file counts once: a file of voided numbers stored when it stored one, else
// stored already when its numbers were, else a file not imported.
void TPasseioNFe::importaInutilizacoes(const TConteudoArquivo& conteudo, const QString& nome) {
    if (m_tipo == TTipoImportacao::Entrada) {
        RegistraArquivoIgnorado(m_log, m_sep, nome,
                                QStringLiteral("o arquivo é a resposta da SEFAZ a um pedido de inutilização de "
                                               "numeração, que é da loja que emite: importe-o com \"Importar XML "
                                               "NF-e/NFC-e Saída\""));
        ++m_c.Ignorados;
        return;
    }
    for (const nfe::TEventoNFe& e : conteudo.eventos)
        naoAplicado(nome, e.chNFe,
                    QStringLiteral("o evento está num arquivo de inutilização de numeração, que não traz NF-e"));
    const bool varias = conteudo.inutilizacoes.size() > 1;
    int gravados = 0, repetidos = 0;
    const int deixadosAntes = m_c.InutilizadosDeixados;
    QString motivoDoArquivo;
    for (const nfe::TInutilizacaoNFe& i : conteudo.inutilizacoes) {
        const TFaixaInutilizada faixa = FaixaInutilizada(i, m_loja.CNPJ_COMPLETO);
        if (!faixa.Motivo.isEmpty()) {
            if (varias)
                Registra(m_log, m_sep,
                         QStringLiteral("Inutilização do arquivo %1 não importada (%2): %3")
                             .arg(nome, IdentificaInutilizacao(i), faixa.Motivo));
            else
                motivoDoArquivo = faixa.Motivo;
            continue;
        }
        const auto [novos, jaGravados] = guardaInutilizados(faixa, i.XML, nome);
        gravados += novos;
        repetidos += jaGravados;
    }
    if (gravados > 0) {
        ++m_c.ArquivosInutilizacao;
        return;
    }
    if (repetidos > 0) {
        ++m_c.Repetidos;
        return;
    }
    if (motivoDoArquivo.isEmpty())
        motivoDoArquivo = m_c.InutilizadosDeixados > deixadosAntes
                              ? QStringLiteral("todos os números que ele inutiliza estão gravados como documentos")
                              : QStringLiteral("nenhuma das %1 inutilizações do arquivo foi importada")
                                    .arg(conteudo.inutilizacoes.size());
    Registra(m_log, m_sep, QStringLiteral("Arquivo %1 não importado: %2").arg(nome, motivoDoArquivo));
    ++m_c.Ignorados;
}

std::pair<int, int> TPasseioNFe::guardaInutilizados(const TFaixaInutilizada& faixa, const QString& xml,
                                                    const QString& nome) {
    TDocumentoImportado doc;
    doc.Origem = kSaida;
    doc.Modelo = faixa.Modelo;
    doc.Data_Emissao = faixa.Data;
    doc.Situacao = kSituacaoInutilizada;
    doc.XML = xml;
    doc.Loja = m_loja.COD_LOJA;
    int gravados = 0, repetidos = 0;
    for (qint64 n = faixa.Inicio; n <= faixa.Fim; ++n) {
        if ((n - faixa.Inicio) % 100 == 99)
            m_log.ProcessaEventos();
        doc.Numero = QString::number(n);
        doc.Documento = DocumentoInutilizado(m_loja.CNPJ_COMPLETO, faixa.Modelo, faixa.Serie, n);
        noBanco(nome, [&] {
            const TInsercao r = m_tabela.InsereInutilizado(doc);
            switch (r.Resultado) {
            case TInsercao::TResultado::Inserida:
                ++gravados;
                ++m_c.InutilizadosGravados;
                break;
            case TInsercao::TResultado::JaGravada:
                ++repetidos;
                ++m_c.InutilizadosRepetidos;
                break;
            case TInsercao::TResultado::Conflito:
                // The authority voids no number it authorised: one of the
                // two texts is not what happened, and the document stays.
                Registra(m_log, m_sep,
                         QStringLiteral("Número inutilizado não gravado, do arquivo %1: o número %2 (modelo %3, série "
                                        "%4) já está gravado como documento (%5, situação %6), que foi mantido; a "
                                        "SEFAZ não inutiliza um número que autorizou: confira os dois")
                             .arg(nome, doc.Numero, QString::number(faixa.Modelo), QString::number(faixa.Serie),
                                  nfe::IdentificaDocumento(r.Linha.Modelo, r.Linha.Numero, r.Linha.XML),
                                  r.Linha.Situacao.trimmed()));
                ++m_avisos;
                ++m_c.InutilizadosDeixados;
                break;
            }
        });
    }
    return {gravados, repetidos};
}

// Stores a new document, counting it or its duplicate; a cancelled one found
// stored as another situation cancels the stored row, and counts as stored
// already. One whose number is stored under another key is refused.
void TPasseioNFe::guardaDocumento(const TDocumentoImportado& doc, bool comModelo, const QString& nome) {
    noBanco(nome, [&] {
        const TInsercao r = m_tabela.InsereSeNovo(doc, comModelo);
        switch (r.Resultado) {
        case TInsercao::TResultado::Inserida:
            ++m_c.Gravados;
            break;
        case TInsercao::TResultado::JaGravada:
            if (doc.Situacao == kCancelada && r.Linha.Situacao != kCancelada)
                cancela(r.Linha);
            ++m_c.Repetidos;
            break;
        case TInsercao::TResultado::Conflito:
            recusaConflito(doc, r.Linha, nome);
            break;
        }
    });
}

// An NF-e with the emitter, model, series and number of a stored one under
// another key is not imported: the authority never authorises both, so one
// of the two texts is not the document. The stored row stays, and the
// NF-e's own cancellation does not act.
void TPasseioNFe::recusaConflito(const TDocumentoImportado& doc, const TLinhaImportada& guardada, const QString& nome) {
    if (guardada.Situacao == kSituacaoInutilizada) {
        naoImportado(
            nome, doc.Numero,
            QStringLiteral("o número da NF-e de chave %1 (modelo %2, série %3, número %4) está gravado nesta "
                           "loja como inutilizado, pela resposta da SEFAZ à inutilização, que foi mantida; a "
                           "SEFAZ não autoriza um número inutilizado: confira os dois")
                .arg(doc.Chave, QString::number(doc.Modelo), QString::number(doc.Chave.mid(22, 3).toInt()), doc.Numero),
            false);
        return;
    }
    naoImportado(nome, doc.Numero,
                 QStringLiteral("a NF-e de chave %1 tem o emitente, o modelo, a série e o número (modelo %2, série %3, "
                                "número %4) da NF-e já gravada nesta loja com a chave %5; a SEFAZ não autoriza duas "
                                "chaves para o mesmo documento, e a gravada foi mantida")
                     .arg(doc.Chave, QString::number(doc.Modelo), QString::number(doc.Chave.mid(22, 3).toInt()),
                          doc.Numero, nfe::ChaveDoXml(guardada.XML)),
                 false);
}

// An NF-e of the file `nome` that is not imported, and why. The NF-e of a
// file of one is the file: a file not imported, its line "Erro na leitura do
// arquivo" when the reason is the document's text (`naLeitura`), else
// "Arquivo ... não importado". One of a file of several is named with its
// number and the file, and the file's other NF-e go on.
void TPasseioNFe::naoImportado(const QString& nome, const QString& numero, const QString& motivo, bool naLeitura) {
    if (m_noLote) {
        Registra(m_log, m_sep, QStringLiteral("NF-e nº %1 do arquivo %2 não importada: %3").arg(numero, nome, motivo));
        ++m_c.NFeNaoImportadas;
        return;
    }
    if (naLeitura)
        RegistraArquivoIgnorado(m_log, m_sep, nome, motivo);
    else
        Registra(m_log, m_sep, QStringLiteral("Arquivo %1 não importado: %2").arg(nome, motivo));
    ++m_c.Ignorados;
}

// Sets a stored row to cancelled, saying so.
void TPasseioNFe::cancela(const TLinhaImportada& linha) {
    m_tabela.Cancela(linha.ID);
    Registra(m_log, m_sep, LinhaCancelamento(linha));
    ++m_avisos;
    ++m_c.Cancelados;
}

// Cancels the stored rows of an access key that are not cancelled yet: how
// many; -1 when no row of the key is stored.
int TPasseioNFe::cancelaChave(const QString& chave) {
    const QList<TLinhaImportada> guardadas = m_tabela.ProcuraChave(chave, m_loja.COD_LOJA);
    int canceladas = 0;
    for (const TLinhaImportada& l : guardadas) {
        if (l.Situacao != kCancelada) {
            cancela(l);
            ++canceladas;
        }
    }
    return guardadas.isEmpty() ? -1 : canceladas;
}

// An event of a file that changes nothing, and why.
void TPasseioNFe::naoAplicado(const QString& nome, const QString& chave, const QString& motivo) {
    Registra(m_log, m_sep,
             QStringLiteral("Evento do arquivo %1 não aplicado - Chave: %2: %3").arg(nome, chave, motivo));
    ++m_avisos;
    ++m_c.EventosNaoAplicados;
}

// The events of a file. In a file of NF-e (`chaves`: its documents' keys) an
// event acts only on one of them, and a cancellation of one was read into it
// (it is stored cancelled, or cancels its stored row); an event of any other
// key is passed over. In a file of events alone (`arquivo`), every event
// outside an NFe element, at any depth (a saved answer of the web service
// wraps it in its envelope), acts on the stored document of its key, at the
// end. An event that cancels nothing is named at once with why.
void TPasseioNFe::guardaEventos(const QList<nfe::TEventoNFe>& eventos, const QString& nome, const QStringList& chaves,
                                int arquivo) {
    for (const nfe::TEventoNFe& e : eventos) {
        const QString motivo =
            arquivo < 0 && !chaves.contains(e.chNFe)
                ? QStringLiteral("a chave não é de nenhuma NF-e do arquivo (um evento ao lado de uma NF-e só vale "
                                 "para ela)")
                : nfe::MotivoSemCancelamento(e);
        if (!motivo.isEmpty()) {
            naoAplicado(nome, e.chNFe, motivo);
        } else if (arquivo >= 0) {
            m_pendentes << TCancelamento{e.chNFe, nome, arquivo};
            ++m_arquivosEventos[static_cast<std::size_t>(arquivo)].pendentes;
        }
    }
}

// Counts a file of events alone once its events are settled.
void TPasseioNFe::fechaArquivoEventos(const TArquivoEventos& a) {
    if (a.aplicados > 0) {
        ++m_c.ArquivosEventos;
    } else if (a.emVigor > 0) {
        ++m_c.Repetidos;
    } else {
        const QString motivo =
            a.eventos == 1 ? QStringLiteral("o arquivo só traz um evento, que não foi aplicado")
                           : QStringLiteral("o arquivo só traz eventos, e nenhum dos %1 foi aplicado").arg(a.eventos);
        Registra(m_log, m_sep, QStringLiteral("Arquivo %1 não aplicado: %2").arg(a.nome, motivo));
        ++m_c.Ignorados;
    }
}

// Each pending cancellation cancels the stored rows of its key, whichever
// file came first; one whose rows are all cancelled already changes nothing.
void TPasseioNFe::aplicaPendentes() {
    for (; m_aplicadas < m_pendentes.size(); ++m_aplicadas) {
        const TCancelamento& c = m_pendentes[m_aplicadas];
        noBanco(c.nome, [&] {
            const int canceladas = cancelaChave(c.chave);
            if (canceladas < 0)
                naoAplicado(c.nome, c.chave, QStringLiteral("a NF-e não está importada nesta loja"));
            else if (canceladas == 0)
                naoAplicado(c.nome, c.chave, QStringLiteral("a NF-e já está cancelada"));
            TArquivoEventos& a = m_arquivosEventos[static_cast<std::size_t>(c.arquivo)];
            if (canceladas > 0)
                ++a.aplicados;
            else if (canceladas == 0)
                ++a.emVigor;
            if (--a.pendentes == 0)
                fechaArquivoEventos(a);
        });
    }
}

// A refused document ends the walk, the cancellations read before it applied:
// why, the file and the NF-e's place in it, the log check, the end line with
// the counts (the refused NF-e among those not imported) and what was left
// unread. No box follows.
TResultadoImportacao TPasseioNFe::recusa(const QString& texto) {
    aplicaPendentes();
    m_guarda.Solta();
    m_log.EscondeProgresso();
    Registra(m_log, m_sep, texto);
    if (m_noLote) {
        Registra(m_log, m_sep,
                 QStringLiteral("A importação parou na NF-e %1 de %2 do arquivo %3, que não foi gravada.")
                     .arg(m_documento + 1)
                     .arg(m_documentos)
                     .arg(m_atual));
        if (m_documento == 0)
            ++m_c.Lotes;
        ++m_c.NFeDosLotes;
        ++m_c.NFeNaoImportadas;
        contaLoteParado(m_documento + 1);
    } else {
        Registra(m_log, m_sep, QStringLiteral("A importação parou no arquivo %1, que não foi gravado.").arg(m_atual));
        ++m_c.Ignorados;
    }
    TemErro(m_log);
    Registra(m_log, m_sep, FimComArquivos(LinhaEncerrada(NomeDoProcesso(TImportacaoNFe::LinhaInicial(m_tipo))), m_c));
    QStringList resto;
    if (const int nfe = m_c.NFeNaoLidas; nfe > 0)
        resto << (nfe == 1 ? QStringLiteral("a NF-e seguinte do arquivo %1").arg(m_atual)
                           : QStringLiteral("as %1 NF-e seguintes do arquivo %2").arg(nfe).arg(m_atual));
    if (const int arquivos = m_arquivos - m_indice - 1; arquivos > 0)
        resto << (arquivos == 1 ? QStringLiteral("o arquivo seguinte da pasta")
                                : QStringLiteral("os %1 arquivos seguintes da pasta").arg(arquivos));
    if (!resto.isEmpty())
        Registra(m_log, m_sep,
                 QStringLiteral("O resto não foi lido: %1. Corrija o arquivo %2 ou tire-o da pasta e importe a pasta "
                                "de novo (os já gravados não se repetem).")
                     .arg(resto.join(QStringLiteral(" e ")), m_atual));
    return TResultadoImportacao::Recusada;
}

// The walk stopped inside a file of several NF-e after `alcancadas` of them:
// the others are counted as not reached.
void TPasseioNFe::contaLoteParado(int alcancadas) {
    if (m_noLote && m_documentos > 0 && alcancadas > 0)
        m_c.NFeNaoLidas = m_documentos - alcancadas;
}

// Ends the walk at a refused document or a database error: the gauge hidden,
// the line, the log check.
void TPasseioNFe::encerraComErro(const QString& texto) {
    m_guarda.Solta();
    m_log.EscondeProgresso();
    Registra(m_log, m_sep, texto);
    TemErro(m_log);
}

// The whole folder walked.
TResultadoImportacao TPasseioNFe::termina() {
    aplicaPendentes();
    bool erros = false;
    if (m_tipo == TTipoImportacao::Saida && m_c.Ignorados + m_c.NFeNaoImportadas == 0) {
        // Only files and NF-e passed over count as errors here.
        if (m_avisos > 0)
            m_log.MostraAbaMensagens();
    } else {
        erros = TemErro(m_log, m_avisos);
    }
    const TResultadoImportacao resultado = erros ? TResultadoImportacao::ComErros : TResultadoImportacao::Sucesso;
    fecha(resultado);
    return resultado;
}

// The user asked to stop: the walk ends after `depois` (the file it stored
// last, or the NF-e of a file of several), keeps what it stored and says
// what it did not read (`seguintes`).
TResultadoImportacao TPasseioNFe::interrompe(const QString& depois, const QString& seguintes) {
    aplicaPendentes();
    contaLoteParado(m_documento + 1);
    Registra(m_log, m_sep,
             QStringLiteral("Importação interrompida a pedido do usuário depois %1: %2. Importe a pasta de novo para "
                            "continuar (os já gravados não se repetem).")
                 .arg(depois, seguintes));
    m_log.MostraAbaMensagens();
    fecha(TResultadoImportacao::Parada);
    return TResultadoImportacao::Parada;
}

// Memory ran out: the cancellations read from earlier files are applied as
// at a refused document, or, when memory runs out again meanwhile, each one
// left is named; then the walk ends with the file named.
TResultadoImportacao TPasseioNFe::semMemoria() {
    try {
        aplicaPendentes();
    } catch (const TConexaoPerdida&) {
        // Nothing more can be applied: the folder is to be imported again.
    } catch (const std::bad_alloc&) {
        for (; m_aplicadas < m_pendentes.size(); ++m_aplicadas) {
            const TCancelamento& c = m_pendentes[m_aplicadas];
            naoAplicado(c.nome, c.chave,
                        QStringLiteral("faltou memória para aplicar o cancelamento: importe o arquivo de novo"));
            TArquivoEventos& a = m_arquivosEventos[static_cast<std::size_t>(c.arquivo)];
            if (--a.pendentes == 0)
                fechaArquivoEventos(a);
        }
    }
    return paraComErro(MotivoMemoriaInsuficiente(m_atual));
}

// The connection to the server was lost while the file `nome` was stored (or
// before the first, `nome` empty): the walk ends there with what it stored.
// Nothing more is written: the cancellations read and not applied yet are
// applied when the folder is imported again.
TResultadoImportacao TPasseioNFe::semConexao(const QString& nome) {
    return paraComErro(MotivoConexaoPerdidaImportacao(nome, m_c.Gravados), QString());
}

// A walk that cannot go on: why (after `prefixo`), the log check, the end
// line "com erros" with the counts, and why again in the box.
TResultadoImportacao TPasseioNFe::paraComErro(const QString& motivo, const QString& prefixo) {
    contaLoteParado(m_documento);
    Registra(m_log, m_sep, prefixo + motivo);
    TemErro(m_log);
    fecha(TResultadoImportacao::Interrompida, QStringLiteral("\n") + motivo);
    return TResultadoImportacao::Interrompida;
}

// The end line in the log, the gauge hidden; the box waits in m_caixa.
void TPasseioNFe::fecha(TResultadoImportacao resultado, const QString& complemento) {
    m_guarda.Solta();
    m_log.EscondeProgresso();
    const int nfe = m_c.NFeNaoImportadas;
    const QString nfeNaoImportadas =
        nfe == 0 ? QString()
        : nfe == 1
            ? QStringLiteral("\n1 NF-e de um arquivo com várias não foi importada: veja os erros na aba Mensagens.")
            : QStringLiteral("\n%1 NF-e de arquivos com várias não foram importadas: veja os erros na aba "
                             "Mensagens.")
                  .arg(nfe);
    m_caixa = RegistraFim(m_log, m_sep, TImportacaoNFe::LinhaFinal(m_tipo, resultado, m_c), m_c.Ignorados,
                          nfeNaoImportadas + complemento);
}

} // namespace

TImportacaoNFe::TImportacaoNFe(QSqlDatabase conexao, TLogImportacao& log) : m_tabela(std::move(conexao)), m_log(log) {}

QString TImportacaoNFe::LinhaInicial(TTipoImportacao tipo) {
    switch (tipo) {
    case TTipoImportacao::Entrada:
        return QStringLiteral("Processo iniciado... SPED ICMS/IPI importação XMLs de entrada");
    case TTipoImportacao::Saida:
        return QStringLiteral("Processo iniciado... SPED ICMS/IPI importação XMLs de saída");
    case TTipoImportacao::SaidaPis:
        break;
    }
    return QStringLiteral("Processo iniciado...Sped PIS/COFINS Importação XML de saída");
}

QString TImportacaoNFe::Separador(TTipoImportacao tipo) {
    return tipo == TTipoImportacao::SaidaPis ? QStringLiteral("- ") : QStringLiteral(": ");
}

QString TImportacaoNFe::LinhaFinal(TTipoImportacao tipo, TResultadoImportacao resultado,
                                   const TContagemImportacao& contagem) {
    const QString xmls =
        tipo == TTipoImportacao::Entrada ? QStringLiteral("XMLs entrada") : QStringLiteral("XMLs de Saída");
    QString fim;
    switch (resultado) {
    case TResultadoImportacao::Cancelada:
    case TResultadoImportacao::Recusada:
        return {};
    case TResultadoImportacao::Sucesso:
        fim = QStringLiteral("Processo concluido...") + xmls + QStringLiteral(" importado com sucesso");
        break;
    case TResultadoImportacao::ComErros:
    case TResultadoImportacao::Interrompida:
        fim = QStringLiteral("Processo concluido...") + xmls + QStringLiteral(" importado com erros");
        break;
    case TResultadoImportacao::Parada:
        fim = QStringLiteral("Processo interrompido...") + xmls + QStringLiteral(" importado em parte");
        break;
    }
    return FimComArquivos(fim, contagem);
}

TResultadoImportacao TImportacaoNFe::Executa(TTipoImportacao tipo, const TLojaImportacao& loja,
                                             const QString& pastaInicial) {
    m_contagem = {};
    m_log.LimpaLog();
    Registra(m_log, Separador(tipo), LinhaInicial(tipo));
    const QString escolhido =
        platform::UI().openFile(QStringLiteral("Abrir"), pastaInicial, QStringLiteral("Arquivo XML|*.XML||*.*"));
    if (escolhido.isEmpty())
        return TResultadoImportacao::Cancelada;
    return ImportaPasta(tipo, loja, QFileInfo(escolhido).absolutePath());
}

TResultadoImportacao TImportacaoNFe::ImportaPasta(TTipoImportacao tipo, const TLojaImportacao& loja,
                                                  const QString& pasta) {
    m_contagem = {};
    m_arquivoAtual.clear();
    TResultadoImportacao resultado{};
    QString caixa;
    try {
        TPasseioNFe passeio(m_tabela, m_log, m_contagem, tipo, loja, m_arquivoAtual);
        resultado = passeio.Percorre(pasta);
        caixa = passeio.Caixa();
    } catch (const std::bad_alloc&) {
        // Out of the walk (the folder's listing, say): unwound, its gauge
        // hidden and its lock released; every row it stored stays.
        const QString sep = Separador(tipo);
        const QString motivo = MotivoMemoriaInsuficiente(m_arquivoAtual);
        Registra(m_log, sep, QStringLiteral("Processo com erro: ") + motivo);
        TemErro(m_log);
        resultado = TResultadoImportacao::Interrompida;
        caixa = RegistraFim(m_log, sep, LinhaFinal(tipo, resultado, m_contagem), m_contagem.Ignorados,
                            QStringLiteral("\n") + motivo);
    }
    // The walk, and the store's lock with it, is gone: the box may wait.
    if (!caixa.isEmpty())
        platform::ShowMessage(caixa + platform::FrasePastaDoLog(m_log.PastaDoLog(), QStringLiteral("\n")));
    return resultado;
}

} // namespace importacao
