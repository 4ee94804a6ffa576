#include "importacaonfse.h"
#include "esquema.h"

#include "nfse/arquivo_nfse.h"
#include "nfse/xml_documento.h"
#include "platform/consulta.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/ui.h"
#include "travadocumentos.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace importacao {

namespace {

// The net value a document gives, or the one computed from its amounts
// when it gives none.
double valorLiquido(const nfse::TNFSe& n) {
    const double liquido = n.ValoresNfse.ValorLiquidoNfse;
    if (liquido == 0 && n.Servico.Valores.ValorServicos > 0)
        return platform::RoundABNT(n.Servico.Valores.ValorLiquidoNfse, 2);
    return liquido;
}

} // namespace

double ValorDaNFSe(const nfse::TNFSe& n) {
    double valor = valorLiquido(n);
    if (n.Servico.Valores.IssRetido == nfse::TnfseSituacaoTributaria::stRetencao)
        valor += n.ValoresNfse.ValorIss;
    return valor;
}

bool GeradaPeloSistemaNacional(int cStat) {
    // 100 generated, 101 a substitute, 102 by court decision, 103 issued
    // alone by the tax office, 107 of an individual micro-entrepreneur.
    return cStat == 100 || cStat == 101 || cStat == 102 || cStat == 103 || cStat == 107;
}

bool NFSeSemValor(const nfse::TNFSe& n) {
    return n.ValoresNfse.ValorLiquidoNfse == 0 && !(n.Servico.Valores.ValorServicos > 0);
}

namespace {

const QString kSeparador = QStringLiteral("- ");

QString situacao(nfse::TStatusNFSe s) {
    switch (s) {
    case nfse::TStatusNFSe::snNormal:
        break;
    case nfse::TStatusNFSe::snCancelado:
        return QStringLiteral("CANCELADA");
    case nfse::TStatusNFSe::snSubstituido:
        return QStringLiteral("SUBSTITUIDO");
    }
    return QStringLiteral("AUTORIZADA");
}

// The documents of one file, by the XML documents it holds one after
// another; a file that yields none raises platform::Exception with the
// reason. Running out of memory raises std::bad_alloc, which ends the import.
QList<nfse::TRespostaNFSe> respostasDoArquivo(const QString& caminho) {
    const TArquivoLido lido = LeArquivoXml(caminho, LimiteArquivoNFSe);
    if (!lido.Lido())
        throw platform::Exception(lido.Motivo);
    return nfse::RespostasDoArquivo(lido.Dados);
}

// "a NFS-e" of a file with one; "a 2ª NFS-e do arquivo" of a file with more.
QString qualNFSe(int indice, qsizetype total) {
    return total == 1 ? QStringLiteral("a NFS-e") : QStringLiteral("a %1ª NFS-e do arquivo").arg(indice + 1);
}

// Whether the text spells "tpAmb" anywhere: looked for by its one capital,
// which the processor finds many characters at a time, then the letters
// around it.
bool contemTpAmb(QStringView xml) {
    for (qsizetype i = xml.indexOf(u'A', 2); i >= 0 && i + 2 < xml.size(); i = xml.indexOf(u'A', i + 1))
        if (xml[i - 2] == u't' && xml[i - 1] == u'p' && xml[i + 1] == u'm' && xml[i + 2] == u'b')
            return true;
    return false;
}

// Whether the document is of the authority's test environment: a tpAmb of
// 2 (homologação), under any prefix, as the national layout writes it.
bool deHomologacao(const QString& xml) {
    static const QRegularExpression tpAmb(
        QStringLiteral("<(?:[A-Za-z_][\\w.-]*:)?tpAmb\\s*>\\s*2\\s*</(?:[A-Za-z_][\\w.-]*:)?tpAmb\\s*>"));
    // The name alone first, which most documents lack.
    return contemTpAmb(xml) && xml.contains(tpAmb);
}

// What the end box adds to the import's end: the NFS-e of another provider
// or of none.
QString outroPrestadorNaoImportado(int outroPrestador) {
    if (outroPrestador == 1)
        return QStringLiteral("\n1 NFS-e de outro prestador ou sem prestador não foi importada.");
    if (outroPrestador > 1)
        return QStringLiteral("\n%1 NFS-e de outro prestador ou sem prestador não foram importadas.")
            .arg(outroPrestador);
    return QString();
}

const QString kFimComErro = QStringLiteral("Processo concluido...XMLs NFS-e importado com erro");

// One walk of a folder (TImportacaoNFSe::ImportaPasta): it holds the store's
// lock while it reads the files, stores the NFS-e they bring, cancels the
// stored rows their cancellations name, and writes the end line. The end box
// waits in Caixa() for ImportaPasta to show it once the walk, and its lock,
// are gone.
class TPasseioNFSe {
public:
    TPasseioNFSe(TTabelaImportada& tabela, TLogImportacao& log, nfse::TNFSeX& componente,
                 const nfse::TAjustesNFSe& ajustes, TContagemImportacao& contagem, int& outroPrestador,
                 const TLojaImportacao& loja)
        : m_tabela(tabela), m_log(log), m_componente(componente), m_ajustes(ajustes), m_c(contagem),
          m_outroPrestador(outroPrestador), m_loja(loja) {}

    TResultadoImportacaoNFSe Percorre(const QString& pasta);
    const QString& Caixa() const { return m_caixa; }

private:
    // What became of the documents of the file being read.
    struct TArquivo {
        int documentos = 0;     // NFS-e and lone cancellations of the file
        int aproveitados = 0;   // documents stored, or found stored before
        int outroPrestador = 0; // documents of another provider or of none
        int eventos = 0;        // events of the national layout, applied at the end
    };
    // A file whose documents were events of the national layout alone:
    // imported when one of them acted on a stored NFS-e, or found it so.
    struct TArquivoDeEventos {
        int pendentes = 0;
        int aplicados = 0;
        int outroPrestador = 0;
    };
    // What an event of the national layout does to the stored NFS-e of its
    // key, once every file of the walk is stored: cancels it, or marks it
    // replaced by `substituta`. A substitute NFS-e does the same to the one
    // it replaces, silently when that one is not stored.
    struct TEventoPendente {
        QString chave;
        QString substituta;
        QString autor;
        QString arquivo;
        bool evento = true; // false: a substitute's own replacement
        int doArquivo = -1; // into m_arquivosEventos: a file of events alone
    };

    std::optional<TResultadoImportacaoNFSe> importaArquivo(const QString& caminho);
    std::optional<TResultadoImportacaoNFSe> importaDocumento(const nfse::TDocumentoNFSe& documento, int indice,
                                                             TArquivo& arquivo);
    void importaNacional(const nfse::TIdentificacaoNacional& nacional, int indice, TArquivo& arquivo);
    void ignora(const QString& motivo);
    bool deOutroPrestador(const QString& numero, const QString& cpfCnpj);
    void cancela(const TDocumentoImportado& gravada, bool substituida);
    void aplicaEventos(bool pastaInteira);
    void aplica(const TEventoPendente& e, bool pastaInteira);
    bool cancelaPeloNumero(const QString& numero);
    TResultadoImportacaoNFSe recusa(const QString& texto);
    TResultadoImportacaoNFSe erroDoBanco(const platform::EErroSql& e);
    TResultadoImportacaoNFSe falha(const QString& erro);
    TResultadoImportacaoNFSe paraComErro(const QString& motivo, const QString& prefixo);
    TResultadoImportacaoNFSe termina(bool parada);

    TTabelaImportada& m_tabela;
    TLogImportacao& m_log;
    nfse::TNFSeX& m_componente;
    const nfse::TAjustesNFSe& m_ajustes;
    TContagemImportacao& m_c;
    int& m_outroPrestador;
    const TLojaImportacao& m_loja;
    QString m_atual;  // the file being read, named by every failure
    int m_avisos = 0; // lines of documents or files passed over
    QString m_caixa;
    QList<TEventoPendente> m_eventos; // in the order read
    std::vector<TArquivoDeEventos> m_arquivosEventos;
};

TResultadoImportacaoNFSe TPasseioNFSe::Percorre(const QString& pasta) {
    const QStringList arquivos = ArquivosXml(pasta);
    const QDir dir(pasta);
    m_log.MostraProgresso(static_cast<int>(arquivos.size()));
    bool parada = false; // the user asked the import to stop
    try {
        // One import of a store at a time, from every station. It is let go
        // before any box.
        const TTravaDocumentos trava(m_tabela.Conexao(), m_loja.COD_LOJA);
        // A database of an earlier version is brought to this one first.
        m_tabela.AtualizaEstrutura([&](const QString& linha) {
            Registra(m_log, kSeparador, linha);
            m_log.ProcessaEventos();
        });
        nfse::ConfiguraNFSe(m_componente, m_ajustes);
        // The files are parsed one after another on this thread.
        const nfse::TLeiturasSeguidas leituras;
        for (const QString& nome : arquivos) {
            m_log.ProcessaEventos();
            // Between two files: the last file's documents are stored.
            if (m_log.ParadaPedida()) {
                parada = true;
                break;
            }
            m_atual = nome;
            if (auto fim = importaArquivo(dir.filePath(nome)))
                return *fim;
            m_log.AvancaProgresso();
        }
        aplicaEventos(!parada);
    } catch (const platform::EErroSql& e) {
        return erroDoBanco(e);
    } catch (const ETravaOcupada& e) {
        // Refused as every command is: why, then the end line with the
        // counts, and why in the box.
        RegistraRecusa(m_log, kSeparador, e.message(),
                       FimComContagem(LinhaEncerrada(NomeDoProcesso(TImportacaoNFSe::LinhaInicial())), m_c));
        m_caixa = e.message();
        return TResultadoImportacaoNFSe::Ocupada;
    } catch (const EAtualizacaoDoBanco& e) {
        return paraComErro(e.message(), QStringLiteral("Processo com erro: "));
    } catch (const platform::Exception& e) {
        return falha(e.message());
    } catch (const std::bad_alloc&) {
        // Unwound: what the walk held is freed and its lock released; every
        // row it stored stays.
        return paraComErro(MotivoMemoriaInsuficiente(m_atual), QStringLiteral("Processo com erro: "));
    } catch (const std::exception& e) {
        return falha(QString::fromLocal8Bit(e.what()));
    }
    return termina(parada);
}

// Reads one file and stores its documents; a document the store took gives
// the walk's end. A file from which nothing was taken counts as not imported,
// unless all its documents were of other providers: they count by
// themselves.
std::optional<TResultadoImportacaoNFSe> TPasseioNFSe::importaArquivo(const QString& caminho) {
    QList<nfse::TRespostaNFSe> respostas;
    try {
        respostas = respostasDoArquivo(caminho);
    } catch (const platform::Exception& e) {
        ignora(e.message());
    }
    TArquivo arquivo;
    for (const nfse::TRespostaNFSe& r : respostas)
        arquivo.documentos += static_cast<int>(r.Documentos.size());
    int indice = 0; // of the document in the file, over all its XML documents
    for (qsizetype i = 0; i < respostas.size(); ++i) {
        const nfse::TRespostaNFSe& resposta = respostas.at(i);
        // One XML document of several without NFS-e is passed over, as a
        // file of its own would be; the others are stored.
        if (resposta.Documentos.isEmpty())
            ignora(QStringLiteral("documento XML %1 de %2 do arquivo: ").arg(i + 1).arg(respostas.size()) +
                   resposta.Motivo);
        for (const nfse::TDocumentoNFSe& documento : resposta.Documentos)
            if (auto fim = importaDocumento(documento, indice++, arquivo))
                return fim;
    }
    if (arquivo.eventos > 0 && arquivo.aproveitados == 0) {
        // Judged once its events have acted.
        m_arquivosEventos.push_back({arquivo.eventos, 0, 0});
        for (qsizetype i = m_eventos.size() - arquivo.eventos; i < m_eventos.size(); ++i)
            m_eventos[i].doArquivo = static_cast<int>(m_arquivosEventos.size()) - 1;
    } else if (arquivo.aproveitados == 0 && (arquivo.documentos == 0 || arquivo.outroPrestador < arquivo.documentos)) {
        ++m_c.Ignorados;
    }
    return std::nullopt;
}

// Stores one document of the file (the `indice`th), or applies the
// cancellation it is; a document the store took gives the walk's end.
std::optional<TResultadoImportacaoNFSe> TPasseioNFSe::importaDocumento(const nfse::TDocumentoNFSe& documento,
                                                                       int indice, TArquivo& arquivo) {
    if (documento.Nacional.Tipo != nfse::TTipoNacional::tnNenhum &&
        documento.Nacional.Tipo != nfse::TTipoNacional::tnNFSe) {
        importaNacional(documento.Nacional, indice, arquivo);
        return std::nullopt;
    }
    if (!documento.NumeroCancelado.isEmpty()) {
        if (deOutroPrestador(documento.NumeroCancelado, documento.PrestadorCancelado))
            ++arquivo.outroPrestador;
        else if (cancelaPeloNumero(documento.NumeroCancelado))
            ++arquivo.aproveitados;
        return std::nullopt;
    }
    nfse::TNotasFiscais& notas = m_componente.NotasFiscais();
    notas.Clear();
    try {
        if (documento.Elemento)
            notas.LoadFromNode(documento.Xml, *documento.Elemento);
        else
            notas.LoadFromString(documento.Xml);
    } catch (const platform::Exception& e) {
        ignora(qualNFSe(indice, arquivo.documentos) + QStringLiteral(" não pôde ser lida: ") + e.message());
        return std::nullopt;
    }
    const nfse::TNotaFiscal& nota = *notas[0];
    const nfse::TNFSe& n = nota.NFSe;
    const QString numero = n.Numero.trimmed();
    if (numero.isEmpty()) {
        ignora(qualNFSe(indice, arquivo.documentos) + QStringLiteral(" não tem número"));
        return std::nullopt;
    }

    if (deHomologacao(nota.XmlNfse())) {
        ignora(qualNFSe(indice, arquivo.documentos) +
               QStringLiteral(" (nº %1) é do ambiente de homologação (tpAmb 2), um documento de teste sem valor "
                              "fiscal: não foi importada")
                   .arg(numero));
        return std::nullopt;
    }

    const bool nacional = documento.Nacional.Tipo == nfse::TTipoNacional::tnNFSe;
    TDocumentoImportado doc;
    doc.Origem = QStringLiteral("Saida");
    doc.Modelo = 98;
    doc.Numero = n.Numero;
    doc.Data_Emissao = platform::QDateTimeFromDateTime(n.DataEmissao);
    doc.Valor = ValorDaNFSe(n);
    // A replaced document is no receipt: its replacement is the one in force.
    const bool substituida = documento.Substituida || !n.NfseSubstituidora.trimmed().isEmpty();
    doc.Situacao = substituida ? QStringLiteral("CANCELADA") : situacao(n.SituacaoNfse);
    doc.XML = nota.XmlNfse();
    doc.CNPJ_CPF = n.Tomador.IdentificacaoTomador.CpfCnpj;
    doc.Razao_Social = n.Tomador.RazaoSocial;
    doc.Loja = m_loja.COD_LOJA;

    // An empty taker is no match for a store without CNPJ.
    const QString& cnpjLoja = m_loja.CNPJ_COMPLETO;
    if (!cnpjLoja.isEmpty() && doc.CNPJ_CPF == cnpjLoja)
        return recusa(QStringLiteral("Atenção! NFS-e de entrada na importação de saída - Nº NFS-e: ") + n.Numero);
    if (deOutroPrestador(n.Numero, n.Prestador.IdentificacaoPrestador.CpfCnpj)) {
        ++arquivo.outroPrestador;
        return std::nullopt;
    }
    if (nacional && !GeradaPeloSistemaNacional(n.infNFSe.cStat)) {
        ignora(qualNFSe(indice, arquivo.documentos) +
               (n.infNFSe.cStat == 0
                    ? QStringLiteral(" (nº %1) não traz a situação de geração (cStat): não foi importada").arg(numero)
                    : QStringLiteral(" (nº %1) tem a situação de geração cStat %2, que não é de NFS-e gerada: não foi "
                                     "importada")
                          .arg(numero)
                          .arg(n.infNFSe.cStat)));
        return std::nullopt;
    }

    if (NFSeSemValor(n)) {
        ignora(QStringLiteral("NFS-e nº %1 sem valor (nem valor líquido nem valor dos serviços)").arg(n.Numero));
        return std::nullopt;
    }

    // A cancellation or replacement of a document stored before (in an
    // earlier file or earlier in this one) cancels the stored row.
    const std::optional<QString> gravada = m_tabela.InsereNFSeSeNova(doc);
    // A substitute replaces the stored NFS-e of the key it names, as its
    // substitution event does.
    if (nacional && !n.subst.chSubstda.trimmed().isEmpty())
        m_eventos.append({n.subst.chSubstda.trimmed(), n.ChaveAcesso, QString(), m_atual, false});
    if (!gravada)
        ++m_c.Gravados;
    else if (doc.Situacao == QLatin1String("CANCELADA") && *gravada != doc.Situacao)
        cancela(doc, substituida);
    else
        ++m_c.Repetidos;
    ++arquivo.aproveitados;
    return std::nullopt;
}

// A document of the national layout that is no NFS-e: an event, kept for
// the end of the walk, or a request alone (a DPS, an event request), named
// and passed over as the test environment's events are.
void TPasseioNFSe::importaNacional(const nfse::TIdentificacaoNacional& nacional, int indice, TArquivo& arquivo) {
    const QString qual = arquivo.documentos == 1 ? QStringLiteral("o documento")
                                                 : QStringLiteral("o %1º documento do arquivo").arg(indice + 1);
    const nfse::TEventoNacional& e = nacional.Evento;
    const QString grupo = e.Grupo.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(e.Grupo);
    switch (nacional.Tipo) {
    case nfse::TTipoNacional::tnDPS:
        ignora(qual + QStringLiteral(" é uma DPS (nº %1), a declaração da qual a NFS-e é gerada, e não uma NFS-e: "
                                     "importe o XML da NFS-e")
                          .arg(nacional.Numero));
        return;
    case nfse::TTipoNacional::tnPedRegEvento:
        ignora(qual + QStringLiteral(" é um pedido de registro de evento%1 da NFS-e de chave %2, e não um evento "
                                     "registrado: importe o XML do evento")
                          .arg(grupo, e.chNFSe));
        return;
    case nfse::TTipoNacional::tnEvento:
        break;
    case nfse::TTipoNacional::tnNenhum:
    case nfse::TTipoNacional::tnNFSe:
        return;
    }
    if (e.TpAmb == 2) {
        ignora(qual + QStringLiteral(" é um evento%1 da NFS-e de chave %2 do ambiente de homologação (tpAmb 2), sem "
                                     "valor fiscal: não foi aplicado")
                          .arg(grupo, e.chNFSe));
        return;
    }
    if (!e.Cancela() && !e.Substitui()) {
        // A confirmation, a rejection, a request for review: the NFS-e stays as it is.
        Registra(m_log, kSeparador,
                 QStringLiteral("Arquivo %1: o evento%2 da NFS-e de chave %3 não cancela nem substitui a NFS-e: "
                                "nada foi alterado")
                     .arg(m_atual, grupo, e.chNFSe));
        ++arquivo.aproveitados;
        return;
    }
    m_eventos.append({e.chNFSe.trimmed(), e.Substitui() ? e.chSubstituta.trimmed() : QString(),
                      platform::CNPJAlfanumerico(e.Autor), m_atual, true});
    ++arquivo.eventos;
}

// A file, or a document of it, passed over: named with why.
void TPasseioNFSe::ignora(const QString& motivo) {
    RegistraArquivoIgnorado(m_log, kSeparador, m_atual, motivo);
    ++m_avisos;
}

// The provider is the store; a store without CNPJ cannot be compared.
// Another provider's document, or one without, is named and passed over.
bool TPasseioNFSe::deOutroPrestador(const QString& numero, const QString& cpfCnpj) {
    const QString prestador = platform::CNPJAlfanumerico(cpfCnpj);
    const QString& cnpjLoja = m_loja.CNPJ_COMPLETO;
    if (!prestador.isEmpty() && (cnpjLoja.isEmpty() || prestador == cnpjLoja))
        return false;
    Registra(m_log, kSeparador,
             prestador.isEmpty()
                 ? QStringLiteral("Atenção! NFS-e sem prestador na importação de saída - Nº NFS-e: ") + numero
                 : QStringLiteral("Atenção! NFS-e de outro prestador na importação de saída - Nº NFS-e: %1 - "
                                  "Prestador: %2")
                       .arg(numero, prestador));
    ++m_avisos;
    ++m_outroPrestador;
    return true;
}

// A stored row cancelled by a document that came after it.
void TPasseioNFSe::cancela(const TDocumentoImportado& gravada, bool substituida) {
    m_tabela.CancelaNFSe(gravada);
    Registra(m_log, kSeparador,
             QStringLiteral("NFS-e nº %1 de %2, tomador %3, %4 depois de importada: gravada como CANCELADA")
                 .arg(gravada.Numero, gravada.Data_Emissao.toString(QStringLiteral("dd/MM/yyyy")),
                      gravada.CNPJ_CPF.isEmpty() ? QStringLiteral("não informado") : gravada.CNPJ_CPF,
                      substituida ? QStringLiteral("substituída") : QStringLiteral("cancelada")));
    ++m_c.Cancelados;
}

// The events of the walk, in the order read, each on the stored NFS-e of
// its key; then the files of events alone that none of theirs acted on are
// counted as not imported. A walk that stopped before the end of its folder
// (`pastaInteira` false) applies those whose NFS-e is stored and leaves the
// others unnamed: their NFS-e may be in the files not read.
void TPasseioNFSe::aplicaEventos(bool pastaInteira) {
    for (const TEventoPendente& e : std::exchange(m_eventos, {}))
        aplica(e, pastaInteira);
    for (const TArquivoDeEventos& a : std::exchange(m_arquivosEventos, {}))
        if (pastaInteira && a.aplicados == 0 && a.outroPrestador < a.pendentes)
            ++m_c.Ignorados;
}

void TPasseioNFSe::aplica(const TEventoPendente& e, bool pastaInteira) {
    TArquivoDeEventos* arquivo = e.doArquivo >= 0 ? &m_arquivosEventos[static_cast<std::size_t>(e.doArquivo)] : nullptr;
    const bool substituicao = !e.substituta.isEmpty();
    const QList<TDocumentoImportado> gravadas = m_tabela.NFSeDaChave(e.chave, m_loja.COD_LOJA);
    if (gravadas.isEmpty()) {
        if (!e.evento || !pastaInteira)
            return; // the replaced NFS-e was never imported here, or may come later
        // The key holds its issuer's CNPJ or CPF after the municipality,
        // the environment and the kind of registration.
        const QString& cnpjLoja = m_loja.CNPJ_COMPLETO;
        const QString emitente = platform::CNPJAlfanumerico(e.chave.mid(9, 14));
        if (!cnpjLoja.isEmpty() && e.autor != cnpjLoja && emitente != cnpjLoja && emitente.right(11) != cnpjLoja) {
            Registra(m_log, kSeparador,
                     QStringLiteral("Atenção! Evento de NFS-e de outro prestador na importação de saída - Chave "
                                    "NFS-e: %1 - Autor: %2 - arquivo %3")
                         .arg(e.chave, e.autor.isEmpty() ? QStringLiteral("não informado") : e.autor, e.arquivo));
            ++m_outroPrestador;
            if (arquivo)
                ++arquivo->outroPrestador;
        } else {
            Registra(m_log, kSeparador,
                     (substituicao
                          ? QStringLiteral("Substituição de NFS-e não importada - Chave NFS-e: %1 - arquivo %2")
                          : QStringLiteral("Cancelamento de NFS-e não importada - Chave NFS-e: %1 - arquivo %2"))
                         .arg(e.chave, e.arquivo));
        }
        ++m_avisos;
        return;
    }
    if (arquivo)
        ++arquivo->aplicados;
    const QString situacao = substituicao ? QStringLiteral("SUBSTITUIDO") : QStringLiteral("CANCELADA");
    for (const TDocumentoImportado& g : gravadas) {
        if (g.Situacao != QLatin1String("AUTORIZADA")) {
            // Cancelled or replaced already: the event was applied before.
            if (e.evento)
                ++m_c.Repetidos;
            continue;
        }
        m_tabela.MudaSituacaoNFSe(g, situacao);
        Registra(m_log, kSeparador,
                 QStringLiteral("NFS-e nº %1 de %2, tomador %3, %4: gravada como %5")
                     .arg(g.Numero, g.Data_Emissao.toString(QStringLiteral("dd/MM/yyyy")),
                          g.CNPJ_CPF.isEmpty() ? QStringLiteral("não informado") : g.CNPJ_CPF,
                          substituicao ? QStringLiteral("substituída pela NFS-e de chave ") + e.substituta
                                       : QStringLiteral("cancelada por evento"),
                          situacao));
        ++m_c.Cancelados;
    }
}

// A cancellation given alone names its NFS-e by number: it applies to the
// one row of that number; none or several are named in the log.
bool TPasseioNFSe::cancelaPeloNumero(const QString& numero) {
    TDocumentoImportado chave;
    chave.Origem = QStringLiteral("Saida");
    chave.Modelo = 98;
    chave.Numero = numero;
    chave.Loja = m_loja.COD_LOJA;
    const QList<TDocumentoImportado> gravadas = m_tabela.NFSeDoNumero(chave);
    if (gravadas.size() != 1) {
        QStringList tomadores;
        for (const TDocumentoImportado& g : gravadas)
            tomadores << g.CNPJ_CPF;
        Registra(m_log, kSeparador,
                 gravadas.isEmpty() ? QStringLiteral("Cancelamento de NFS-e não importada - Nº NFS-e: ") + numero
                                    : QStringLiteral("Cancelamento não aplicado - Nº NFS-e: %1: %2 NFS-e importadas "
                                                     "com esse número (tomadores %3)")
                                          .arg(numero)
                                          .arg(gravadas.size())
                                          .arg(tomadores.join(QStringLiteral(", "))));
        ++m_avisos;
        return false;
    }
    if (gravadas.front().Situacao == QLatin1String("CANCELADA"))
        ++m_c.Repetidos;
    else
        cancela(gravadas.front(), false);
    return true;
}

// A document the store took ends the walk.
TResultadoImportacaoNFSe TPasseioNFSe::recusa(const QString& texto) {
    aplicaEventos(false);
    m_log.EscondeProgresso();
    Registra(m_log, kSeparador, texto);
    TemErro(m_log);
    return TResultadoImportacaoNFSe::Recusada;
}

// Every database error ends the walk here: a lost connection (the lock went
// with it) with what was stored, any other naming the file.
TResultadoImportacaoNFSe TPasseioNFSe::erroDoBanco(const platform::EErroSql& e) {
    if (e.ConexaoPerdida())
        return paraComErro(MotivoConexaoPerdidaImportacao(m_atual, m_c.Gravados), QString());
    return falha(e.message());
}

// A failure ends the walk: "Processo com erro: " and the file, the log
// check, and "Erro: " with the same in the box.
TResultadoImportacaoNFSe TPasseioNFSe::falha(const QString& erro) {
    m_log.EscondeProgresso();
    const QString texto = m_atual.isEmpty() ? erro : QStringLiteral("arquivo ") + m_atual + QStringLiteral(": ") + erro;
    Registra(m_log, kSeparador, QStringLiteral("Processo com erro: ") + texto);
    m_caixa = QStringLiteral("Erro: ") + texto;
    TemErro(m_log);
    return TResultadoImportacaoNFSe::Interrompida;
}

// The walk cannot go on: why (after `prefixo`), the log check, the end line
// with the counts, and why again in the box.
TResultadoImportacaoNFSe TPasseioNFSe::paraComErro(const QString& motivo, const QString& prefixo) {
    m_log.EscondeProgresso();
    Registra(m_log, kSeparador, prefixo + motivo);
    TemErro(m_log);
    m_caixa = RegistraFim(m_log, kSeparador, FimComContagem(kFimComErro, m_c), m_c.Ignorados,
                          outroPrestadorNaoImportado(m_outroPrestador) + QStringLiteral("\n") + motivo);
    return TResultadoImportacaoNFSe::Interrompida;
}

// The folder walked, or the walk stopped at the user's request between two
// files: the end line with the counts.
TResultadoImportacaoNFSe TPasseioNFSe::termina(bool parada) {
    m_log.EscondeProgresso();
    if (parada) {
        m_caixa = RegistraFim(m_log, kSeparador, FimComContagem(TImportacaoNFSe::FimParada(), m_c), m_c.Ignorados,
                              outroPrestadorNaoImportado(m_outroPrestador) + TImportacaoNFSe::ComplementoParada());
        return TResultadoImportacaoNFSe::Parada;
    }
    const bool erros = m_avisos > 0 && TemErro(m_log);
    const QString fim = erros ? kFimComErro : QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso");
    m_caixa = RegistraFim(m_log, kSeparador, FimComContagem(fim, m_c), m_c.Ignorados,
                          outroPrestadorNaoImportado(m_outroPrestador));
    return erros ? TResultadoImportacaoNFSe::ComErros : TResultadoImportacaoNFSe::Sucesso;
}

} // namespace

TImportacaoNFSe::TImportacaoNFSe(QSqlDatabase conexao, TLogImportacao& log, nfse::TAjustesNFSe ajustes)
    : m_tabela(std::move(conexao)), m_log(log), m_ajustes(std::move(ajustes)) {}

QString TImportacaoNFSe::FimParada() {
    return QStringLiteral("Processo interrompido a pedido do usuário...XMLs NFS-e importados até aqui");
}

QString TImportacaoNFSe::ComplementoParada() {
    return QStringLiteral("\nOs documentos gravados foram mantidos; os demais arquivos da pasta não foram lidos: "
                          "importe a pasta de novo para gravá-los.");
}

QString TImportacaoNFSe::LinhaInicial() {
    return QStringLiteral("Processo iniciado...Sped PIS/COFINS Importação XML NFS-e");
}

TResultadoImportacaoNFSe TImportacaoNFSe::Executa(const TLojaImportacao& loja) {
    m_contagem = {};
    m_outroPrestador = 0;
    m_log.LimpaLog();
    Registra(m_log, kSeparador, LinhaInicial());
    const QString escolhido =
        platform::UI().openFile(QStringLiteral("Abrir"), QString(), QStringLiteral("Arquivo XML|*.XML||*.*"));
    if (escolhido.isEmpty())
        return TResultadoImportacaoNFSe::Cancelada;
    return ImportaPasta(loja, QFileInfo(escolhido).absolutePath());
}

TResultadoImportacaoNFSe TImportacaoNFSe::ImportaPasta(const TLojaImportacao& loja, const QString& pasta) {
    m_contagem = {};
    m_outroPrestador = 0;
    TResultadoImportacaoNFSe resultado{};
    QString caixa;
    {
        TPasseioNFSe passeio(m_tabela, m_log, m_componente, m_ajustes, m_contagem, m_outroPrestador, loja);
        resultado = passeio.Percorre(pasta);
        caixa = passeio.Caixa();
    }
    // The walk, and the store's lock with it, is gone: the box may wait.
    if (!caixa.isEmpty())
        platform::ShowMessage(caixa + platform::FrasePastaDoLog(m_log.PastaDoLog(), QStringLiteral("\n")));
    return resultado;
}

} // namespace importacao
