#include "consultas.h"

#include "nfe/nfe_model.h"
#include "platform/acompanhamento.h"
#include "platform/consulta.h"
#include "platform/errors.h"
#include "platform/funcoes.h"
#include "platform/programfolder.h"
#include "sped/txt/componente.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>

namespace geracao {

QSqlQuery AbreConsulta(const QSqlDatabase& db, const QString& sql, const QVariantMap& params, bool primeiraLinha) {
    QSqlQuery q = platform::PreparaEExecuta(db, sql, {{}, params}, true,
                                            [](const QSqlError& erro) { return platform::EErroSql(erro); });
    if (primeiraLinha)
        platform::ProximaLinha(q);
    return q;
}

QSqlQuery AbreComProgresso(const QSqlDatabase& db, platform::TAcompanhamento& acomp, const QString& colunas,
                           const QString& filtro, const QVariantMap& params, const QString& ordem) {
    acomp.MostraProgresso(AbreConsulta(db, QStringLiteral("SELECT COUNT(*)") + filtro, params, true).value(0).toInt());
    return AbreConsulta(db, QStringLiteral("SELECT ") + colunas + filtro + QStringLiteral(" ORDER BY ") + ordem,
                        params);
}

QString FiltroPeriodoEmissao() {
    return QStringLiteral("CAST(Data_Emissao AS DATE) BETWEEN CAST(:INI AS DATE) AND CAST(:FIM AS DATE)");
}

QString TextoData(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString XmlDaColuna(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(valor.toByteArray());
    return valor.toString();
}

QByteArray XmlEmBytes(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QByteArray) {
        QByteArray bytes = valor.toByteArray();
        // the text's conversion drops a leading byte order mark and replaces
        // what is not UTF-8: only other bytes are taken as they are
        if (!bytes.startsWith("\xEF\xBB\xBF") && bytes.isValidUtf8())
            return bytes;
    }
    return XmlDaColuna(valor).toUtf8();
}

QString MotivoConexaoPerdidaImportacao(const QString& arquivo, int gravados) {
    const QString antes = gravados == 0 ? QStringLiteral("nenhum documento tinha sido gravado")
                          : gravados == 1
                              ? QStringLiteral("1 documento tinha sido gravado e foi mantido")
                              : QStringLiteral("%1 documentos tinham sido gravados e foram mantidos").arg(gravados);
    if (arquivo.isEmpty())
        return QStringLiteral("A conexão com o servidor do banco de dados foi perdida antes do primeiro arquivo, e a "
                              "importação parou: ") +
               antes + QStringLiteral(". Importe a pasta de novo quando a conexão voltar.");
    // The server may have stored the file's document before the answer was
    // lost: only the next import of the folder can tell.
    return QStringLiteral("A conexão com o servidor do banco de dados foi perdida ao importar o arquivo %1, e a "
                          "importação parou ali. Antes dele, %2; o próprio %1 pode ter sido gravado ou não. Importe a "
                          "pasta de novo quando a conexão voltar: ela grava o que faltou, e os já gravados não se "
                          "repetem.")
        .arg(arquivo, antes);
}

QString MotivoConexaoPerdidaGeracao(const QString& arquivoMantido) {
    QString texto = QStringLiteral("A conexão com o servidor do banco de dados foi perdida: o arquivo do mês não foi "
                                   "gravado.");
    if (!arquivoMantido.isEmpty())
        texto += QLatin1Char(' ') + arquivoMantido;
    return texto + QStringLiteral(" Gere o arquivo de novo quando a conexão voltar.");
}

bool EhConexaoPerdida(const std::exception& e) {
    const auto* sql = dynamic_cast<const platform::EErroSql*>(&e);
    return sql && sql->ConexaoPerdida();
}

QString CausaDoErro(const std::exception& e) {
    if (const auto* p = dynamic_cast<const platform::Exception*>(&e))
        return p->message();
    return QString::fromLocal8Bit(e.what());
}

QString IdentificaDocumento(const QString& modelo, const QString& numero, const QString& xml) {
    static const QRegularExpression serie(QStringLiteral("<serie>\\s*(\\d+)\\s*</serie>"));
    static const QRegularExpression chNFe(QStringLiteral("<chNFe>\\s*([0-9A-Z]{44})\\s*</chNFe>"));
    static const QRegularExpression id(QStringLiteral("Id\\s*=\\s*[\"']NFe([0-9A-Z]{44})[\"']"));
    const QString desconhecida = QStringLiteral("não informada");
    const QRegularExpressionMatch s = serie.match(xml);
    QRegularExpressionMatch c = chNFe.match(xml);
    if (!c.hasMatch())
        c = id.match(xml);
    return QStringLiteral("modelo %1, série %2, número %3, chave %4")
        .arg(modelo.trimmed(), s.hasMatch() ? s.captured(1) : desconhecida, numero.trimmed(),
             c.hasMatch() ? c.captured(1) : desconhecida);
}

QString IdentificaDocumento(const nfe::TNFe& NFe, const QString& chave) {
    return QStringLiteral("modelo %1, série %2, número %3, chave %4")
        .arg(QString::number(NFe.Ide.modelo), QString::number(NFe.Ide.serie), QString::number(NFe.Ide.nNF), chave);
}

QString ChaveNFe(const nfe::TNFe& NFe) {
    return NFe.procNFe.chNFe.isEmpty() ? NFe.infNFe.ID.mid(3, 44) : NFe.procNFe.chNFe;
}

int InteiroDoCampo(const QString& texto, const QString& campo) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("%1 inválido: \"%2\" não é um número inteiro.").arg(campo, texto));
    return n;
}

QString CodigoDeBarras(const QString& cEAN) {
    return cEAN.trimmed() == QLatin1String("SEM GTIN") ? QString() : cEAN;
}

QHash<QString, QString> DescricoesUnidades(const QSqlDatabase& db) {
    QHash<QString, QString> descricoes;
    QSqlQuery q = AbreConsulta(db, QStringLiteral("SELECT TipoMedida, DescricaoMedida FROM sped_unidade ORDER BY ID"));
    while (platform::ProximaLinha(q)) {
        const QString tipo = q.value(0).toString().trimmed();
        if (!descricoes.contains(tipo))
            descricoes.insert(tipo, q.value(1).toString());
    }
    return descricoes;
}

QString DescricaoUnidade(const QHash<QString, QString>& descricoes, const QString& unidade) {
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
        const QString valor = tabela.AsString(i, coluna);
        if (vistos.contains(valor))
            continue;
        vistos.insert(valor);
        linhas << i;
    }
    return linhas;
}

void CriaPastaSaida(const QString& subpasta) {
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
    return platform::ConverteLetrasParaNumeros(platform::RemoverTracoEmPe(xProd)).left(3);
}

} // namespace geracao
