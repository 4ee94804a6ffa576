/*
 * Imports the NF-e and NFC-e XML files of a folder into the table of imported documents, and
 * empties that table on request. Executa has the user pick a file and hands its folder to
 * ImportaPasta, which takes each file through the markup check, the NF-e reader, the checks
 * against the store's CNPJ and the authorisation status, and then to the table. A file that can't
 * be read is logged and passed over, while a document of the wrong direction or without a known
 * status ends the walk, and nothing here takes back the rows stored before it. The log lines and
 * the three counters run through the whole walk and decide its final message.
 */
#include "importacaonfe.h"

#include "nfe/leitor.h"
#include "nfe/nfe_conversao.h"
#include "nfe/notasfiscais.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/ui.h"
#include "platform/win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <exception>
#include <new>

namespace icms_ipi {

namespace {

const QString kEntrada = QStringLiteral("Entrada");
const QString kSaida = QStringLiteral("Saida");
const QString kAutorizada = QStringLiteral("AUTORIZADA");

// Hides the gauge when the walk leaves by an exception.
class TEscondeProgresso {
public:
    explicit TEscondeProgresso(TLogImportacao& log) : m_log(log) {}
    ~TEscondeProgresso() {
        // Does nothing after Solta, so the paths that hide the gauge themselves don't hide it
        // twice.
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

// The text of a file as the structure check reads it: UTF-8 when its bytes
// are valid UTF-8, Windows-1252 otherwise.
QString textoDoArquivo(const QByteArray& dados) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(dados);
    // A single invalid sequence turns the whole file over to Windows-1252. The word "não" in that
    // code page has the byte E3 followed by a plain "o", which UTF-8 doesn't allow, so such a file
    // is recognised at its first accent.
    if (utf8.hasError())
        texto = platform::fromWin1252(dados);
    return texto;
}

// The purpose code as the document writes it ("finNFe" of its "ide" group,
// found as the NF-e reader finds it); empty when it has none.
QString codigoFinalidade(const nfe::NotaFiscal& nota) {
    nfe::TLeitor leitor;
    leitor.Arquivo = QString::fromUtf8(nota.XMLOriginal);
    leitor.Grupo = leitor.Arquivo;
    // The search for the group comes first because the field is then read from within it.
    if (leitor.rExtrai(1, QStringLiteral("ide")).isEmpty())
        return {};
    return leitor.rCampo(nfe::tcStr, QLatin1String("finNFe")).AsString().trimmed();
}

// Why a document whose purpose the model has no member for (a credit or a
// debit note) is not imported: it would be read as a normal one. Empty when
// the purpose is one the model carries, or absent.
QString finalidadeSemCodigo(const nfe::NotaFiscal& nota) {
    const QString codigo = codigoFinalidade(nota);
    bool conhecida = false;
    // Only the flag matters here; the converted value is dropped. An absent purpose is let through
    // by the next test whatever the flag says.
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

// Reads one file into `notas`; returns why it yields no NF-e, or an empty
// text when `notas` holds its documents.
QString leArquivo(nfe::TNotasFiscais& notas, const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return QStringLiteral("não foi possível abrir o arquivo: ") + arquivo.errorString();
    const QByteArray dados = arquivo.readAll();
    arquivo.close();
    // The bytes read above serve this check alone; LoadFromFile opens the file again by its path.
    if (!XmlBemFormado(textoDoArquivo(dados)))
        return QStringLiteral("XML malformado");
    try {
        notas.LoadFromFile(caminho, false);
        if (notas.Count() == 0)
            return QStringLiteral("o arquivo não contém NF-e");
        return finalidadeSemCodigo(*notas.GetItem(0));
    } catch (const platform::Exception& e) {
        // Every failure caught here becomes a text, so one bad file costs only itself and the walk
        // goes on. The handler of std::bad_alloc must stay above the one of std::exception, its
        // base class, which would otherwise catch it first.
        return e.message();
    } catch (const std::bad_alloc& e) {
        return QStringLiteral("memória insuficiente para ler o arquivo (%1)").arg(QString::fromLocal8Bit(e.what()));
    } catch (const std::exception& e) {
        return QStringLiteral("falha inesperada na leitura (%1)").arg(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

// Checks the markup only, not the NF-e schema. The text is put inside an element of its own, so a
// fragment or several top-level elements pass as long as their tags are balanced.
bool XmlBemFormado(const QString& texto) {
    // Declarations are taken out because inside the wrapping element they would no longer stand at
    // the start, where XML allows them, and would fail a good file. A DOCTYPE with a bracketed
    // part isn't matched and so fails the check.
    static const QRegularExpression declaracoes(QStringLiteral("<\\?xml[^>]*\\?>|<!DOCTYPE[^>\\[]*>"));
    // Well-written references become spaces, so an entity that XML doesn't predefine, such as
    // &nbsp;, is no error here. A bare "&" doesn't match and still makes the text malformed.
    static const QRegularExpression referencias(QStringLiteral("&(#[0-9]+|#x[0-9A-Fa-f]+|[A-Za-z_][A-Za-z0-9._-]*);"));
    // Characters that XML 1.0 forbids are blanked, so they don't count against the markup. Tab,
    // line feed and carriage return are left out of the set because they are legal.
    static const QRegularExpression controles(QStringLiteral("[\\x00-\\x08\\x0B\\x0C\\x0E-\\x1F\\x{FFFE}\\x{FFFF}]"));
    QString corpo = texto;
    corpo.remove(declaracoes);
    corpo.replace(referencias, QStringLiteral(" "));
    corpo.replace(controles, QStringLiteral(" "));
    QXmlStreamReader leitor(QStringLiteral("<quorix>") + corpo + QStringLiteral("</quorix>"));
    leitor.setNamespaceProcessing(false); // an undeclared prefix is no fault of the markup
    int elementos = 0;
    while (!leitor.atEnd()) {
        if (leitor.readNext() == QXmlStreamReader::StartElement)
            ++elementos;
    }
    // The wrapping element counts as one, so an empty file or plain text ends with 1 and is turned
    // down; at least one element of the file's own is needed. After a parse error atEnd is true,
    // which ends the loop above.
    return !leitor.hasError() && elementos > 1;
}

QString SituacaoDoStatus(int cStat) {
    // The empty text of the default case is a signal: ImportaPasta stops the import at a document
    // that gets it.
    switch (cStat) {
    case 100:
    case 150:
        return kAutorizada;
    case 101:
        return QStringLiteral("CANCELADA");
    case 110:
        return QStringLiteral("DENEGADA");
    default:
        return {};
    }
}

TImportacaoNFe::TImportacaoNFe(QSqlDatabase conexao, TLogImportacao& log) : m_tabela(std::move(conexao)), m_log(log) {}

QString TImportacaoNFe::LinhaInicial(TTipoImportacao tipo) {
    switch (tipo) {
    case TTipoImportacao::Entrada:
        return QStringLiteral("Processo iniciado... SPED ICMS/IPI importação XMLs de entrada");
    case TTipoImportacao::Saida:
        return QStringLiteral("Processo iniciado... SPED ICMS/IPI importação XMLs de saída");
    // Leaves the switch for the return at the end, so the function has a result for every path.
    case TTipoImportacao::SaidaPis:
        break;
    }
    return QStringLiteral("Processo iniciado...Sped PIS/COFINS Importação XML de saída");
}

QString TImportacaoNFe::Separador(TTipoImportacao tipo) {
    return tipo == TTipoImportacao::SaidaPis ? QStringLiteral("- ") : QStringLiteral(": ");
}

TResultadoImportacao TImportacaoNFe::Executa(TTipoImportacao tipo, const TLojaImportacao& loja,
                                             const QString& pastaInicial) {
    // Reset here as well as in ImportaPasta, because a cancelled dialog returns before that call
    // and would otherwise leave the counts of the run before.
    m_gravados = m_repetidos = m_ignorados = 0;
    m_log.LimpaLog();
    Registra(m_log, Separador(tipo), LinhaInicial(tipo));
    const QString escolhido =
        platform::UI().openFile(QStringLiteral("Abrir"), pastaInicial, QStringLiteral("Arquivo XML|*.XML||*.*"));
    if (escolhido.isEmpty())
        return TResultadoImportacao::Cancelada;
    // The chosen file only points to the folder; the walk covers the folder and not just that
    // file.
    return ImportaPasta(tipo, loja, QFileInfo(escolhido).absolutePath());
}

// Can be called without the dialog. It doesn't clear the log or write the start line, which is the
// work of Executa.
TResultadoImportacao TImportacaoNFe::ImportaPasta(TTipoImportacao tipo, const TLojaImportacao& loja,
                                                  const QString& pasta) {
    m_gravados = m_repetidos = m_ignorados = 0;
    const QString sep = Separador(tipo);
    const QString& cnpjLoja = loja.CNPJ_COMPLETO;
    const bool entrada = tipo == TTipoImportacao::Entrada;
    const QStringList arquivos = ArquivosXml(pasta);
    const QDir dir(pasta);

    // Declared before the gauge is shown, so an exception anywhere in the walk finds the guard in
    // place.
    TEscondeProgresso guarda(m_log);
    m_log.MostraProgresso(static_cast<int>(arquivos.size()));

    // Ends the walk at a refused document or a database error: the gauge
    // hidden, the line, the log check.
    auto encerra = [&](const QString& texto) {
        guarda.Solta();
        m_log.EscondeProgresso();
        Registra(m_log, sep, texto);
        TemErro(m_log);
    };
    auto recusa = [&](const QString& texto) {
        encerra(texto);
        return TResultadoImportacao::Recusada;
    };
    // Stores a new document, counting it or its duplicate. A database error
    // ends the walk with the file named in the log and in the exception.
    auto grava = [&](const TDocumentoImportado& doc, bool comModelo, const QString& nome) {
        // The duplicate check and the insertion share one handler, so a failure of either names
        // the file. The walk is closed before the new exception leaves, and the rest of the folder
        // isn't read.
        try {
            if (m_tabela.JaImportado(doc, comModelo)) {
                ++m_repetidos;
            } else {
                m_tabela.Insere(doc);
                ++m_gravados;
            }
        } catch (const platform::Exception& e) {
            const QString texto = QStringLiteral("Erro ao gravar no banco de dados o arquivo ") + nome +
                                  QStringLiteral(": ") + e.message();
            encerra(texto);
            throw platform::Exception(texto);
        }
    };

    nfe::TNFeComponente componente;
    nfe::TNotasFiscais& notas = componente.NotasFiscais;
    for (const QString& nome : arquivos) {
        // Called once per file, so the window can handle its messages during a long import.
        m_log.ProcessaEventos();
        // The list must be emptied before each file, since item 0 is taken below as the document
        // of the current one.
        notas.Clear();
        if (const QString erro = leArquivo(notas, dir.filePath(nome)); !erro.isEmpty()) {
            // A file without a readable NF-e is named in the log and passed over.
            RegistraArquivoIgnorado(m_log, sep, nome, erro);
            ++m_ignorados;
            m_log.AvancaProgresso();
            continue;
        }

        const auto& nota = *notas.GetItem(0);
        const nfe::TNFe& nf = nota.NFe;
        TDocumentoImportado doc;
        // The Id attribute is "NFe" followed by the 44 digits of the access key, so the key starts
        // at position 3.
        doc.Chave = nf.infNFe.ID.mid(3, 44);
        doc.Modelo = nf.Ide.modelo;
        doc.Numero = QString::number(nf.Ide.nNF);
        doc.Data_Emissao = platform::QDateTimeFromDateTime(nf.Ide.dEmi);
        doc.Valor = nf.Total.ICMSTot.vNF.toDouble();
        doc.XML = QString::fromUtf8(nota.XMLOriginal);
        doc.Loja = loja.COD_LOJA;
        const QString& emitente = nf.Emit.CNPJCPF;
        const QString& dest = nf.Dest.CNPJCPF;
        // The test for an empty CNPJ matters: an NFC-e may have no identified buyer, and with a
        // store without CNPJ two empty texts would compare as equal.
        const bool emitLoja = !cnpjLoja.isEmpty() && emitente == cnpjLoja;
        const bool destLoja = !cnpjLoja.isEmpty() && dest == cnpjLoja;

        if (entrada) {
            // A document the store issued to itself has both flags set and is accepted as an
            // entry; one it issued to somebody else is refused.
            if (emitLoja && !destLoja)
                return recusa(QStringLiteral("Atenção! NF-e/NFC-e de saída na importação de entrada - Chave: ") +
                              doc.Chave);
            doc.Situacao = SituacaoDoStatus(nfe::StatusNFe(nf));
            doc.CNPJ_CPF = emitente;
            doc.Razao_Social = nf.Emit.xNome;
            if (doc.Situacao.isEmpty())
                return recusa(QStringLiteral("Atenção! NF-e sem tag de autorização no xml - Chave: ") + doc.Chave);
            doc.Origem = kEntrada;
            // A cancelled or denied entry has a known status, so it doesn't stop the walk, but it
            // isn't stored, logged or counted either. Duplicates are looked for without the model
            // here, and with it for exits.
            if (doc.Situacao == kAutorizada)
                grava(doc, false, nome);
        } else {
            // The direction comes from the document itself, as the store also issues entry notes,
            // for instance for a return. When the store is both issuer and recipient it becomes an
            // entry whatever tpNF says; when it is only the recipient, the note belongs to the
            // other import and is refused.
            doc.Origem = nf.Ide.tpNF == nfe::TpcnTipoNFe::tnEntrada ? kEntrada : kSaida;
            if (destLoja) {
                if (!emitLoja)
                    return recusa(QStringLiteral("Atenção! NF-e/NFC-e de entrada na importação de saída - Chave: ") +
                                  doc.Chave);
                doc.Origem = kEntrada;
            }
            doc.Situacao = SituacaoDoStatus(nfe::StatusNFe(nf));
            if (doc.Situacao.isEmpty())
                return recusa(QStringLiteral("Atenção! NF-e/NFC-e sem tag de autorização no xml - Chave: ") +
                              doc.Chave);
            // For an exit the other party is the recipient, where the entry import records the
            // issuer. Cancelled and denied documents are stored too, each with its Situacao.
            doc.CNPJ_CPF = dest;
            doc.Razao_Social = nf.Dest.xNome;
            grava(doc, true, nome);
        }
        m_log.AvancaProgresso();
    }

    // Released before the gauge is hidden by hand, since the closing steps below could still
    // throw.
    guarda.Solta();
    m_log.EscondeProgresso();
    QString fim;
    bool erros = false;
    switch (tipo) {
    case TTipoImportacao::Entrada:
        erros = TemErro(m_log);
        fim = erros ? QStringLiteral("Processo concluido...XMLs entrada importado com erros")
                    : QStringLiteral("Processo concluido...XMLs entrada importado com sucesso");
        break;
    // With no file passed over, the log isn't checked for errors at all and the import counts as a
    // success.
    case TTipoImportacao::Saida:
        // Only files passed over count as errors here.
        erros = m_ignorados > 0 && TemErro(m_log);
        fim = erros ? QStringLiteral("Processo concluido...XMLs de Saída importado com erros")
                    : QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso");
        break;
    case TTipoImportacao::SaidaPis:
        erros = TemErro(m_log);
        fim = erros ? QStringLiteral("Processo concluido...XMLs de Saída importado com erros")
                    : QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso");
        break;
    }
    Registra(m_log, sep, fim);
    platform::ShowMessage(MensagemFinal(fim, m_ignorados));
    return erros ? TResultadoImportacao::ComErros : TResultadoImportacao::Sucesso;
}

QString PerguntaLimpeza(int linhas) {
    const QString quais = linhas == 1 ? QStringLiteral("Será excluído 1 documento importado")
                                      : QStringLiteral("Serão excluídos %1 documentos importados").arg(linhas);
    return quais + QStringLiteral(" (NF-e, NFC-e e NFS-e de todas as lojas). Deseja continuar?");
}

// Returns true only when the table was emptied; an empty table and a refused question both give
// false. The table is counted first, so the question can state how many documents will go.
bool LimpaXmlImportado(QSqlDatabase conexao, const QString& titulo) {
    const TTabelaImportada tabela(std::move(conexao));
    const int linhas = tabela.Conta();
    if (linhas == 0) {
        platform::ShowMessage(QStringLiteral("Não há XML importado para limpar."));
        return false;
    }
    using UI = platform::UserInterface;
    if (platform::UI().messageBox(PerguntaLimpeza(linhas), titulo, UI::Icon::Question, UI::Buttons::YesNo) !=
        UI::Answer::Yes)
        return false;
    // Reached only after an explicit yes. It removes the documents of all stores and not just of
    // the current one, as the question tells the user.
    tabela.LimpaTudo();
    platform::ShowMessage(QStringLiteral("XML de NF-e/NFC-e foi limpo com sucesso"));
    return true;
}

} // namespace icms_ipi
