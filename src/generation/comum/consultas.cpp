/*
 * Gathers the helpers with which a generation queries the database, converts what it reads,
 * prepares its output folder and describes work-table columns. They keep no state between calls.
 * Queries go through platform::AbreConsulta, and the condition texts built here carry parameter
 * names that the caller must bind with matching values.
 */
#include "consultas.h"

#include "imports/tabelaimportada.h"
#include "nfe/nfe_model.h"
#include "platform/acompanhamento.h"
#include "platform/consulta.h"
#include "platform/errors.h"
#include "platform/funcoes.h"
#include "platform/programfolder.h"
#include "sped/txt/componente.h"

#include <QDir>
#include <QSet>
#include <QSqlError>

namespace geracao {

QSqlQuery AbreComProgresso(const QSqlDatabase& db, platform::TAcompanhamento& acomp, const QString& colunas,
                           const QString& filtro, const QVariantMap& params, const QString& ordem) {
    // Counts with the same filter and parameters first, to size the progress display before the
    // rows are read. filtro is glued right after the column list, so it must begin with a space
    // and bring its own FROM.
    acomp.MostraProgresso(
        platform::AbreConsulta(db, QStringLiteral("SELECT COUNT(*)") + filtro, params, true).value(0).toInt());
    return platform::AbreConsulta(
        db, QStringLiteral("SELECT ") + colunas + filtro + QStringLiteral(" ORDER BY ") + ordem, params);
}

QString FiltroPeriodoEmissao() {
    // The casts drop the time of day, so a document issued at 18:00 on the last day still counts.
    // The query must bind both :INI and :FIM.
    return QStringLiteral("CAST(Data_Emissao AS DATE) BETWEEN CAST(:INI AS DATE) AND CAST(:FIM AS DATE)");
}

QString TextoData(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

TCondicaoTexto ColunaContem(const QSqlDatabase& db, const QString& coluna, const QString& parametro,
                            const QString& texto) {
    // Firebird's CONTAINING takes the plain text, while LIKE needs a pattern escaped with the same
    // '!' that the clause declares. The caller must therefore bind the returned value, not its own
    // text.
    if (db.driverName() == QLatin1String("QIBASE"))
        return {coluna + QStringLiteral(" CONTAINING ") + parametro, texto};
    return {coluna + QStringLiteral(" LIKE ") + parametro + QStringLiteral(" ESCAPE '!'"),
            platform::PadraoQueContem(texto)};
}

QByteArray XmlEmBytes(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QByteArray) {
        QByteArray bytes = valor.toByteArray();
        // the text's conversion drops a leading byte order mark and replaces
        // what is not UTF-8: only other bytes are taken as they are
        if (!bytes.startsWith("\xEF\xBB\xBF") && bytes.isValidUtf8())
            return bytes;
    }
    return importacao::TextoDaColuna(valor).toUtf8();
}

QString MotivoConexaoPerdidaGeracao(const QString& arquivoMantido) {
    QString texto = QStringLiteral("A conexão com o servidor do banco de dados foi perdida: o arquivo do mês não foi "
                                   "gravado.");
    if (!arquivoMantido.isEmpty())
        texto += QLatin1Char(' ') + arquivoMantido;
    return texto + QStringLiteral(" Gere o arquivo de novo quando a conexão voltar.");
}

QString CausaDoErro(const std::exception& e) {
    // The platform exception hands over its message as a QString; any other one has only what(),
    // read here in the system's 8-bit encoding.
    if (const auto* p = dynamic_cast<const platform::Exception*>(&e))
        return p->message();
    return QString::fromLocal8Bit(e.what());
}

QString ChaveNFe(const nfe::TNFe& NFe) {
    // The protocol's key comes first. Without it the key is cut from the document's ID, where
    // "NFe" precedes the 44 characters: mid(3, 44) skips that prefix.
    return NFe.procNFe.chNFe.isEmpty() ? NFe.infNFe.ID.mid(3, 44) : NFe.procNFe.chNFe;
}

int InteiroDoCampo(const QString& texto, const QString& campo) {
    bool ok = false;
    // " 12 " gives 12, but a blank text fails like any other non-number, so a missing value raises
    // the error instead of passing as zero.
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("%1 inválido: \"%2\" não é um número inteiro.").arg(campo, texto));
    return n;
}

QString CodigoDeBarras(const QString& cEAN) {
    // "SEM GTIN" is how an NF-e states that a product has no barcode, so it becomes an empty text;
    // other values return untrimmed.
    return cEAN.trimmed() == QLatin1String("SEM GTIN") ? QString() : cEAN;
}

QHash<QString, QString> DescricoesUnidades(const QSqlDatabase& db) {
    QHash<QString, QString> descricoes;
    QSqlQuery q =
        platform::AbreConsulta(db, QStringLiteral("SELECT TipoMedida, DescricaoMedida FROM sped_unidade ORDER BY ID"));
    while (platform::ProximaLinha(q)) {
        const QString tipo = q.value(0).toString().trimmed();
        // For a unit registered twice the row with the lowest ID wins. Keys are stored trimmed, so
        // a lookup with trailing blanks finds nothing.
        if (!descricoes.contains(tipo))
            descricoes.insert(tipo, q.value(1).toString());
    }
    return descricoes;
}

QString DescricaoUnidade(const QHash<QString, QString>& descricoes, const QString& unidade) {
    // An unknown unit and one with an empty description look the same here, and both are described
    // by their own code.
    const QString descr = descricoes.value(unidade);
    return descr.isEmpty() ? unidade : descr;
}

QList<int> PrimeirasLinhas(const platform::TWorkTable& tabela, const QString& coluna) {
    // an empty table has no rows to look the column up for
    return tabela.RecordCount() == 0 ? QList<int>() : PrimeirasLinhas(tabela, tabela.IndiceColuna(coluna));
}

QList<int> PrimeirasLinhas(const platform::TWorkTable& tabela, int coluna) {
    QList<int> linhas;
    QSet<QString> vistos;
    for (int i = 0; i < tabela.RecordCount(); ++i) {
        // Rows are compared by the cell's text: the values A, B, A, C give rows 0, 1 and 3, in
        // table order.
        const QString valor = tabela.AsString(i, coluna);
        if (vistos.contains(valor))
            continue;
        vistos.insert(valor);
        linhas << i;
    }
    return linhas;
}

void CriaPastaSaida(const QString& subpasta) {
    // QDir::mkdir does not create missing parents, so SPED has to come before its subfolder.
    QDir pasta(platform::ProgramFolder());
    if (!pasta.exists(QStringLiteral("SPED")))
        pasta.mkdir(QStringLiteral("SPED"));
    if (!pasta.exists(QStringLiteral("SPED/") + subpasta))
        pasta.mkdir(QStringLiteral("SPED/") + subpasta);
}

void ConfiguraGravador(sped::TComponenteSPED& gravador, platform::TDateTime inicio, platform::TDateTime fim,
                       const QString& pasta, const QString& arquivo) {
    gravador.SetLinhasBuffer(1000);
    gravador.SetDT_INI(inicio);
    gravador.SetDT_FIN(fim);
    gravador.SetPath(pasta);
    gravador.SetArquivo(arquivo);
}

// Only text columns carry a width; the other three kinds pass 0.
platform::TWorkTable::TColuna ColunaTexto(const char* nome, int largura) {
    return {QString::fromLatin1(nome), platform::TWorkTable::TTipoColuna::Texto, largura};
}
platform::TWorkTable::TColuna ColunaReal(const char* nome) {
    return {QString::fromLatin1(nome), platform::TWorkTable::TTipoColuna::Real, 0};
}
platform::TWorkTable::TColuna ColunaInteiro(const char* nome) {
    return {QString::fromLatin1(nome), platform::TWorkTable::TTipoColuna::Inteiro, 0};
}
platform::TWorkTable::TColuna ColunaData(const char* nome) {
    return {QString::fromLatin1(nome), platform::TWorkTable::TTipoColuna::Data, 0};
}

QString DigitosDescricao(const QString& xProd) {
    // each character gives one digit of its own: only the first three are converted
    return platform::ConverteLetrasParaNumeros(platform::RemoverTracoEmPe(xProd).left(3));
}

} // namespace geracao
