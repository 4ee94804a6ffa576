/*
 * Walks a folder of NFS-e XML files and stores one record per file as a service the store
 * provided. Executa asks for a file and hands its folder to ImportaPasta, which loads each file in
 * turn into the component the object keeps, fills a record, asks the table whether it is already
 * there and inserts it if not. A refused note or a failure ends the walk at once. The counters and
 * the component are members, so a second run reuses them and has to reset them first.
 */
#include "importacaonfse.h"

#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/ui.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace pis_cofins {

// With a net value of 950 and an ISS of 50 the result is 1000 when IssRetido is stRetencao, and
// 950 for any other value of that field.
double ValorDaNFSe(const nfse::TNFSe& n) {
    double valor = n.ValoresNfse.ValorLiquidoNfse;
    if (n.Servico.Valores.IssRetido == nfse::TnfseSituacaoTributaria::stRetencao)
        valor += n.ValoresNfse.ValorIss;
    return valor;
}

namespace {

const QString kSeparador = QStringLiteral("- ");

QString situacao(nfse::TStatusNFSe s) {
    switch (s) {
    // Leaves the switch for the final return, which also catches a value outside the three
    // enumerators: whatever is neither cancelled nor replaced counts as AUTORIZADA.
    case nfse::TStatusNFSe::snNormal:
        break;
    case nfse::TStatusNFSe::snCancelado:
        return QStringLiteral("CANCELADA");
    case nfse::TStatusNFSe::snSubstituido:
        return QStringLiteral("SUBSTITUIDO");
    }
    return QStringLiteral("AUTORIZADA");
}

// A file that yields no NFS-e to store stops the walk like a reader error.
class ESemNFSe : public platform::Exception {
public:
    using platform::Exception::Exception;
};

} // namespace

// The log is kept by reference and must outlive this object; the connection is handed over to the
// table.
TImportacaoNFSe::TImportacaoNFSe(QSqlDatabase conexao, icms_ipi::TLogImportacao& log, nfse::TAjustesNFSe ajustes)
    : m_tabela(std::move(conexao)), m_log(log), m_ajustes(std::move(ajustes)) {}

QString TImportacaoNFSe::LinhaInicial() {
    return QStringLiteral("Processo iniciado...Sped PIS/COFINS Importação XML NFS-e");
}

TResultadoImportacaoNFSe TImportacaoNFSe::Executa(const icms_ipi::TLojaImportacao& loja) {
    // Reset here as well as in ImportaPasta, because a cancelled dialog returns before that call
    // and would leave the previous run's counts.
    m_gravados = m_repetidos = 0;
    m_log.LimpaLog();
    icms_ipi::Registra(m_log, kSeparador, LinhaInicial());
    const QString escolhido =
        platform::UI().openFile(QStringLiteral("Abrir"), QString(), QStringLiteral("Arquivo XML|*.XML||*.*"));
    if (escolhido.isEmpty())
        return TResultadoImportacaoNFSe::Cancelada;
    // The chosen file only points at its folder: picking /notas/jan/a.xml imports what ArquivosXml
    // lists for /notas/jan.
    return ImportaPasta(loja, QFileInfo(escolhido).absolutePath());
}

TResultadoImportacaoNFSe TImportacaoNFSe::ImportaPasta(const icms_ipi::TLojaImportacao& loja, const QString& pasta) {
    m_gravados = m_repetidos = 0;
    const QString& cnpjLoja = loja.CNPJ_COMPLETO;
    const QStringList arquivos = icms_ipi::ArquivosXml(pasta);
    const QDir dir(pasta);
    m_log.MostraProgresso(static_cast<int>(arquivos.size()));

    QString atual; // the file being read, named by every failure
    auto falha = [&](const QString& erro) {
        m_log.EscondeProgresso();
        // The name is still empty while the component is being set up, so an error there is
        // reported without a file.
        const QString texto = atual.isEmpty() ? erro : QStringLiteral("arquivo ") + atual + QStringLiteral(": ") + erro;
        icms_ipi::Registra(m_log, kSeparador, QStringLiteral("Processo com erro: ") + texto);
        platform::ShowMessage(QStringLiteral("Erro: ") + texto);
        icms_ipi::TemErro(m_log);
        return TResultadoImportacaoNFSe::Interrompida;
    };

    try {
        nfse::ConfiguraNFSe(m_componente, m_ajustes);
        nfse::TNotasFiscais& notas = m_componente.NotasFiscais();
        for (const QString& nome : arquivos) {
            m_log.ProcessaEventos();
            atual = nome;
            // Emptied before each load so that the count and the first note below belong to this
            // file, not to the one before.
            notas.Clear();
            notas.LoadFromFile(dir.filePath(nome));
            if (notas.Count() == 0)
                throw ESemNFSe(QStringLiteral("o arquivo não contém NFS-e"));
            const nfse::TNotaFiscal& nota = *notas[0];
            const nfse::TNFSe& n = nota.NFSe;
            // Trimmed for the test only: a number of blanks is refused, while an accepted one is
            // stored as it was read.
            if (n.Numero.trimmed().isEmpty())
                throw ESemNFSe(QStringLiteral("o arquivo não contém NFS-e com número"));

            icms_ipi::TDocumentoImportado doc;
            doc.Origem = QStringLiteral("Saida");
            doc.Modelo = 98;
            doc.Numero = n.Numero;
            doc.Data_Emissao = platform::QDateTimeFromDateTime(n.DataEmissao);
            doc.Valor = ValorDaNFSe(n);
            doc.Situacao = situacao(n.SituacaoNfse);
            doc.XML = nota.XmlNfse();
            doc.CNPJ_CPF = n.Tomador.IdentificacaoTomador.CpfCnpj;
            doc.Razao_Social = n.Tomador.RazaoSocial;
            doc.Loja = loja.COD_LOJA;

            // An empty taker is no match for a store without CNPJ.
            if (!cnpjLoja.isEmpty() && doc.CNPJ_CPF == cnpjLoja) {
                // This exit comes before the table is touched, so the refused note itself is not
                // stored.
                m_log.EscondeProgresso();
                icms_ipi::Registra(m_log, kSeparador,
                                   QStringLiteral("Atenção! NFS-e de entrada na importação de saída - Nº NFS-e: ") +
                                       n.Numero);
                icms_ipi::TemErro(m_log);
                return TResultadoImportacaoNFSe::Recusada;
            }
            // A repeated document is only counted, which lets the same folder be imported again
            // after an interrupted walk.
            if (m_tabela.JaImportadaNFSe(doc)) {
                ++m_repetidos;
            } else {
                m_tabela.Insere(doc);
                ++m_gravados;
            }
            m_log.AvancaProgresso();
        }
    } catch (const platform::Exception& e) {
        // ESemNFSe arrives here through its base class, so a file without an NFS-e ends as
        // Interrompida with its name in the message.
        return falha(e.message());
    } catch (const std::exception& e) {
        return falha(QString::fromLocal8Bit(e.what()));
    }

    m_log.EscondeProgresso();
    // By now each listed file was inserted or counted as repeated; ComErros reflects the log check
    // and takes nothing back.
    if (icms_ipi::TemErro(m_log)) {
        const QString fim = QStringLiteral("Processo concluido...XMLs NFS-e importado com erro");
        icms_ipi::Registra(m_log, kSeparador, fim);
        platform::ShowMessage(fim);
        return TResultadoImportacaoNFSe::ComErros;
    }
    const QString fim = QStringLiteral("Processo concluido...XMLs NFS-e importado com sucesso");
    icms_ipi::Registra(m_log, kSeparador, fim);
    platform::ShowMessage(fim);
    return TResultadoImportacaoNFSe::Sucesso;
}

} // namespace pis_cofins
