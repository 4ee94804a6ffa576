#include "importacaonfe.h"

#include "nfe/notasfiscais.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/ui.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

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

} // namespace

QString SituacaoDoStatus(int cStat) {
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

QStringList ArquivosXml(const QString& pasta) {
    QDir dir(pasta);
    dir.setNameFilters({QStringLiteral("*.xml")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name);
    return dir.entryList();
}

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

TResultadoImportacao TImportacaoNFe::Executa(TTipoImportacao tipo, const TLojaImportacao& loja,
                                             const QString& pastaInicial) {
    m_gravados = m_repetidos = 0;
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
    m_gravados = m_repetidos = 0;
    const QString sep = Separador(tipo);
    const QString& cnpjLoja = loja.CNPJ_COMPLETO;
    const bool entrada = tipo == TTipoImportacao::Entrada;
    const QStringList arquivos = ArquivosXml(pasta);
    const QDir dir(pasta);

    TEscondeProgresso guarda(m_log);
    m_log.MostraProgresso(static_cast<int>(arquivos.size()));

    // Ends the walk at a refused or unreadable file: the line, the log check.
    auto recusa = [&](const QString& texto, TResultadoImportacao resultado) {
        guarda.Solta();
        m_log.EscondeProgresso();
        Registra(m_log, sep, texto);
        TemErro(m_log);
        return resultado;
    };

    nfe::TNFeComponente componente;
    nfe::TNotasFiscais& notas = componente.NotasFiscais;
    for (const QString& nome : arquivos) {
        m_log.ProcessaEventos();
        notas.Clear();
        QString erroLeitura;
        try {
            notas.LoadFromFile(dir.filePath(nome), false);
            if (notas.Count() == 0)
                erroLeitura = QStringLiteral("o arquivo não contém NF-e");
        } catch (const platform::Exception& e) {
            erroLeitura = e.message();
        } catch (const std::exception& e) {
            erroLeitura = QString::fromLocal8Bit(e.what());
        }
        if (!erroLeitura.isEmpty())
            return recusa(QStringLiteral("Erro na leitura do arquivo ") + nome + QStringLiteral(": ") + erroLeitura,
                          TResultadoImportacao::Falha);

        const auto& nota = *notas.GetItem(0);
        const nfe::TNFe& nf = nota.NFe;
        TDocumentoImportado doc;
        doc.Chave = nf.infNFe.ID.mid(3, 44);
        doc.Modelo = nf.Ide.modelo;
        doc.Numero = nf.Ide.nNF;
        doc.Data_Emissao = platform::QDateTimeFromDateTime(nf.Ide.dEmi);
        doc.Valor = nf.Total.ICMSTot.vNF.toDouble();
        doc.XML = QString::fromUtf8(nota.XMLOriginal);
        doc.Loja = loja.COD_LOJA;
        const QString& emitente = nf.Emit.CNPJCPF;
        const QString& dest = nf.Dest.CNPJCPF;
        const bool emitLoja = !cnpjLoja.isEmpty() && emitente == cnpjLoja;
        const bool destLoja = !cnpjLoja.isEmpty() && dest == cnpjLoja;

        if (entrada) {
            if (emitLoja && !destLoja)
                return recusa(QStringLiteral("Atenção! NF-e/NFC-e de saída na importação de entrada - Chave: ") +
                                  doc.Chave,
                              TResultadoImportacao::Recusada);
            doc.Situacao = SituacaoDoStatus(nfe::StatusNFe(nf));
            doc.CNPJ_CPF = emitente;
            doc.Razao_Social = nf.Emit.xNome;
            if (doc.Situacao.isEmpty())
                return recusa(QStringLiteral("Atenção! NF-e sem tag de autorização no xml - Chave: ") + doc.Chave,
                              TResultadoImportacao::Recusada);
            doc.Origem = kEntrada;
            if (doc.Situacao == kAutorizada) {
                if (m_tabela.JaImportado(doc, false)) {
                    ++m_repetidos;
                } else {
                    m_tabela.Insere(doc);
                    ++m_gravados;
                }
            }
        } else {
            doc.Origem = nf.Ide.tpNF == nfe::TpcnTipoNFe::tnEntrada ? kEntrada : kSaida;
            if (destLoja) {
                if (!emitLoja)
                    return recusa(QStringLiteral("Atenção! NF-e/NFC-e de entrada na importação de saída - Chave: ") +
                                      doc.Chave,
                                  TResultadoImportacao::Recusada);
                doc.Origem = kEntrada;
            }
            doc.Situacao = SituacaoDoStatus(nfe::StatusNFe(nf));
            if (doc.Situacao.isEmpty())
                return recusa(QStringLiteral("Atenção! NF-e/NFC-e sem tag de autorização no xml - Chave: ") + doc.Chave,
                              TResultadoImportacao::Recusada);
            doc.CNPJ_CPF = dest;
            doc.Razao_Social = nf.Dest.xNome;
            if (m_tabela.JaImportado(doc, true)) {
                ++m_repetidos;
            } else {
                m_tabela.Insere(doc);
                ++m_gravados;
            }
        }
        m_log.AvancaProgresso();
    }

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
    case TTipoImportacao::Saida:
        fim = QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso");
        break;
    case TTipoImportacao::SaidaPis:
        erros = TemErro(m_log);
        fim = erros ? QStringLiteral("Processo concluido...XMLs de Saída importado com erros")
                    : QStringLiteral("Processo concluido...XMLs de Saída importado com sucesso");
        break;
    }
    Registra(m_log, sep, fim);
    platform::ShowMessage(fim);
    return erros ? TResultadoImportacao::ComErros : TResultadoImportacao::Sucesso;
}

void LimpaXmlImportado(QSqlDatabase conexao) {
    TTabelaImportada(std::move(conexao)).LimpaTudo();
    platform::ShowMessage(QStringLiteral("XML de NF-e/NFC-e foi limpo com sucesso"));
}

} // namespace icms_ipi
