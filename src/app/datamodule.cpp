#include "datamodule.h"

#include "imports/esquema.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/transacao.h"
#include "platform/ui.h"
#include "registers/empresa.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <ibase.h>
#include <optional>
#include <utility>

namespace app {

TDM* DM = nullptr;

namespace {

// A row of a query, its fields found by name among some of the query's
// columns (the first of that name, in any case of letters, as
// QSqlRecord::indexOf finds it); without a row, or without the field, a
// field reads empty, or 0. The query's record is read once: with QIBASE each
// reading of it runs a statement of its own for every scaled numeric column.
class TLinha {
public:
    TLinha() = default;
    // The query's next row, all its columns.
    explicit TLinha(QSqlQuery& q) {
        if (!q.next())
            return;
        m_registro = q.record();
        for (int i = 0; i < m_registro.count(); ++i)
            m_colunas << i;
        copiaValores(q);
    }
    // The query's current row, the `colunas` of its record `registro`.
    TLinha(const QSqlQuery& q, const QSqlRecord& registro, QList<int> colunas)
        : m_registro(registro), m_colunas(std::move(colunas)) {
        copiaValores(q);
    }
    QString texto(const char* campo) const {
        const int i = indice(campo);
        return i < 0 ? QString() : TextoDoCampo(m_valores.at(i));
    }
    int inteiro(const char* campo) const {
        const int i = indice(campo);
        return i < 0 ? 0 : m_valores.at(i).toInt();
    }

private:
    void copiaValores(const QSqlQuery& q) {
        for (const int i : std::as_const(m_colunas))
            m_valores << q.value(i);
    }
    int indice(const char* campo) const {
        const QLatin1String nome(campo);
        for (int k = 0; k < m_colunas.size(); ++k)
            if (m_registro.fieldName(m_colunas.at(k)).compare(nome, Qt::CaseInsensitive) == 0)
                return k;
        return -1;
    }

    QSqlRecord m_registro;
    QList<int> m_colunas;
    QVariantList m_valores;
};

// The engine's reason why the back-office default database did not open,
// after a sentence that names the setting to check: the password, when the
// engine refused the login, else the database itself. A database open in
// another program is said so already and keeps its text.
QString MotivoBancoPadrao(const QString& erro, const TConfiguracao& config) {
    if (erro.contains(QLatin1String("Database already opened with engine instance")))
        return erro;
    const QString arquivo = TConfiguracao::NomeArquivo();
    const QString frase =
        erro.contains(QLatin1String("user name and password are not defined"))
            ? QStringLiteral("O banco de dados %1 recusou o usuário SYSDBA e a sua senha: confira "
                             "SenhaAdministrador, na seção [Configuracao] do arquivo %2.")
                  .arg(config.BancoPadrao, arquivo)
            : QStringLiteral("O banco de dados %1 não pôde ser aberto: confira BancoPadrao, na seção "
                             "[Configuracao] do arquivo %2 (o caminho do banco de dados; num servidor Firebird, "
                             "servidor/porta:caminho no servidor).")
                  .arg(config.BancoPadrao, arquivo);
    return frase + QStringLiteral("\n\n") + erro;
}

// A text without the spaces at its end.
QString semEspacosNoFim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// Which `colunas` of a Firebird query's record are CHAR: texts of fixed
// length, which the engine pads with spaces to their length and the driver
// reads padded to their size in bytes (UF 'TO' reads 'TO' and six spaces in a
// UTF8 attachment).
QList<bool> colunasDeTamanhoFixo(const QSqlQuery& q, const QSqlRecord& campos, const QList<int>& colunas) {
    const bool firebird = q.driver() && q.driver()->dbmsType() == QSqlDriver::Interbase;
    QList<bool> fixas;
    for (const int i : colunas)
        fixas << (firebird && (campos.field(i).typeID() & ~1) == SQL_TEXT);
    return fixas;
}

// The columns of the store's sped_empresa row that the store's load writes:
// its keys, then the back office's.
QStringList colunasGravadasDaEmpresa() {
    return QStringList{QStringLiteral("CODLOJA"), QStringLiteral("LOJAQUORIX")} + registers::ColunasDaRetaguarda();
}

// Whether a column read as `lido` already holds what binding `valor` stores:
// a null value (an invalid one, a null of a type, a null text) stores NULL;
// a text, exactly that text (in a column of fixed length, that text padded
// with spaces: the same text but for the spaces at its end); a whole number,
// that number. Anything else is taken as different, and written.
bool guardaOValor(const QVariant& lido, const QVariant& valor, bool tamanhoFixo) {
    const bool nulo =
        !valor.isValid() || valor.isNull() || (valor.typeId() == QMetaType::QString && valor.toString().isNull());
    if (nulo || lido.isNull())
        return nulo && lido.isNull();
    if (valor.typeId() == QMetaType::QString) {
        if (lido.typeId() != QMetaType::QString)
            return false;
        return tamanhoFixo ? semEspacosNoFim(lido.toString()) == semEspacosNoFim(valor.toString())
                           : lido.toString() == valor.toString();
    }
    if (valor.typeId() == QMetaType::Int) {
        bool ok = false;
        const qlonglong n = lido.toLongLong(&ok);
        return ok && n == valor.toLongLong();
    }
    return false;
}

// The SPED settings fields of the store's sped_empresa row `e`.
void leConfiguracaoDaLinha(const TLinha& e, TDadosLoja& d) {
    d.TRIBUTACAO_COMPLETO = e.inteiro("Tributacao");
    d.TIPO_CONA_CONTABIL_COMPLETO = e.inteiro("TipoConta_Contabil");
    d.NOME_CONTA_CONTABIL_COMPLETO = e.texto("Nome_Conta_Contabil");
    d.CODCONTA_CONTABIL_COMPLETO = e.texto("CodConta_Contabil");
    d.TIPO_PERFIL_SPED_COMPLETO = e.inteiro("TipoPerfil_SPED");
    d.REGISTRO_1601_SPED_COMPLETO = e.inteiro("Gerar_Registro_1601_SPED");
    d.TIPO_COMPETENCIA_EFD_CONTRIB_COMPLETO = e.inteiro("TIPO_COMPETENCIA_EFD_CONTRIB");
    d.CODIGO_NATUREZA_RECEITA_REGISTRO_M410 = e.texto("Cod_NaturezaReceita_Reg_M410");
    d.CODIGO_NATUREZA_RECEITA_REGISTRO_M810 = e.texto("Cod_NaturezaReceita_Reg_M810");
    d.CODIGO_RECEITA_REGISTRO_M605 = e.texto("Codigo_Receita_Registro_M605");
    d.CODIGO_RECEITA_REGISTRO_M205 = e.texto("Codigo_Receita_Registro_M205");
    d.CODIGO_RECEITA_REGISTRO_E116 = e.texto("Codigo_Receita_Registro_E116");
}

} // namespace

void TDM::ParametrosDoBancoPadrao(TConexao& conexao, const TConfiguracao& config) {
    conexao.SetParam(QStringLiteral("Database"), config.BancoPadrao);
    conexao.SetParam(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    conexao.SetParam(QStringLiteral("Password"), config.SenhaAdministrador);
    conexao.SetParam(QStringLiteral("Port"), QStringLiteral("3050"));
    conexao.SetParam(QStringLiteral("Protocol"), QStringLiteral("TCPIP"));
    conexao.SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
}

TDM::TDM(const TConfiguracao& config) : Config(config), conecta(QStringLiteral("conecta")) {
    ParametrosDoBancoPadrao(conecta, Config);
    try {
        conecta.Open();
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(MotivoBancoPadrao(e.message(), Config));
    }
}

TDM::~TDM() {
    Desconecta();
    if (DM == this)
        DM = nullptr;
}

void TDM::Desconecta() {
    Qry1 = QSqlQuery();
    conecta.Close();
}

void TDM::Restabelece() {
    if (conecta.Responde())
        return;
    Qry1 = QSqlQuery();
    conecta.Restabelece();
}

void TDM::LimpaDadosLoja() {
    static_cast<TDadosLoja&>(*this) = TDadosLoja{};
}

QSqlQuery TDM::abreEmpresa(int codLoja) {
    return conecta.OpenQuery(QStringLiteral("SELECT * FROM sped_empresa where CodLoja =:COD_LOJA"),
                             {{QStringLiteral("COD_LOJA"), codLoja}});
}

void TDM::leConfiguracao(QSqlQuery& empresa, TDadosLoja& d) {
    leConfiguracaoDaLinha(TLinha(empresa), d);
}

void TDM::LeConfiguracaoSped() {
    QSqlQuery empresa = abreEmpresa(COD_LOJA);
    leConfiguracao(empresa, *this);
}

void TDM::BUSCAR_DADOS_LOJA_COMPLETO() {
    // The store's reads run in one transaction, not each statement in one of
    // its own (each a synchronous write of the embedded engine); one the
    // caller opened (the start-up's, with the store list) serves as it is.
    // Whatever writes (the upgrade's steps, the company row) runs after it
    // ends, each statement in a transaction of its own as before, so what
    // another station committed in the meantime is what it changes.
    std::optional<platform::TTransacao> leitura;
    if (!conecta.InTransaction())
        leitura.emplace(conecta);
    // Every command works on the chosen store: the tables it needs are there
    // before any of them runs. A database at the program's version is only
    // read, once.
    if (importacao::VersaoDoEsquema(conecta.database()) != importacao::kVersaoEsquema) {
        conecta.Commit();
        try {
            // A database of a newer version is said at once, in words of its own.
            importacao::ConfereVersaoDoBanco(conecta.database(),
                                             QStringLiteral("as importações, as gerações e os saldos ficam recusados "
                                                            "nesta estação"));
            importacao::AtualizaEsquema(
                conecta.database(), importacao::kEsperaAtualizacaoSegundos,
                {QStringLiteral("o banco continua na versão anterior, e os arquivos SPED não podem ser gerados até "
                                "que seja atualizado"),
                 QStringLiteral("abra o programa")});
        } catch (const importacao::EAtualizacaoDoBanco& e) {
            platform::ShowMessage(e.message());
        }
    }
    LimpaDadosLoja();
    static_cast<TDadosLoja&>(*this) = leDadosLoja(COD_LOJA, &LOJAQUORIX);

    AtualizadadosEmpresa(); // ends the reading transaction
    Qry1 = QSqlQuery();
}

TDadosLoja TDM::LeDadosLoja(int codLoja) {
    return leDadosLoja(codLoja, nullptr);
}

TDadosLoja TDM::leDadosLoja(int codLoja, const QString* lojaQuorix) {
    m_empresaLida.reset();
    TDadosLoja d;
    // The back office knows a store by "00" followed by its number.
    const QString cdLoja = QStringLiteral("00") + QString::number(codLoja);
    // One read of the store's rows, each with its district and city twice:
    // the company's (codbai, codcid), then the accounting office's
    // (cont_codbai, cont_codcid), and whether the row is active. The company
    // is the first active row with the first of its own; the accountant, the
    // first row with the second.
    QSqlQuery loja = conecta.OpenQuery(
        QStringLiteral("SELECT loja.* , bairro.bairro, cidade.cidade, cidade.codnfe, bairro_contabil.bairro, "
                       "cidade_contabil.cidade, cidade_contabil.codnfe, CASE WHEN STATUS='A' THEN 1 ELSE 0 END "
                       "FROM loja  left join bairro on bairro.codbai = loja.codbai  left join cidade on "
                       "cidade.codcid = loja.codcid  left join bairro bairro_contabil on bairro_contabil.codbai = "
                       "loja.cont_codbai  left join cidade cidade_contabil on cidade_contabil.codcid = "
                       "loja.cont_codcid  where CdLoja =:COD_LOJA"),
        {{QStringLiteral("COD_LOJA"), cdLoja}});
    TLinha l;
    TLinha c;
    bool temEmpresa = false;
    bool temContabil = false;
    QSqlRecord registro;
    QList<int> daEmpresa;
    QList<int> doContabil;
    while ((!temEmpresa || !temContabil) && loja.next()) {
        if (registro.isEmpty()) {
            registro = loja.record();
            const int colunasDaLoja = registro.count() - 7; // loja.*, then the six joined and the active flag
            for (int i = 0; i < colunasDaLoja + 3; ++i)
                daEmpresa << i;
            doContabil = daEmpresa.mid(0, colunasDaLoja);
            for (int i = colunasDaLoja + 3; i < colunasDaLoja + 6; ++i)
                doContabil << i;
        }
        if (!temContabil) {
            c = TLinha(loja, registro, doContabil);
            temContabil = true;
        }
        if (!temEmpresa && loja.value(registro.count() - 1).toInt() == 1) {
            l = TLinha(loja, registro, daEmpresa);
            temEmpresa = true;
        }
    }

    d.NOME_RAZAO_SOCIAL_COMPLETO = l.texto("Razao");
    d.NOME_FANTASIA_COMPLENTO = l.texto("Fantasia");
    d.CNPJ_COMPLETO = platform::CNPJAlfanumerico(l.texto("CGC"));
    d.UF_COMPLETO = l.texto("Estado");
    d.ENDERECO_COMPLETO = l.texto("Endereco");
    d.BAIRRO_COMPLETO = l.texto("bairro");
    d.CEP_COMPLETO = l.texto("CEP");
    d.NUMERO_COMPLETO = l.texto("Numero");
    d.CIDADE_COMPLETO = l.texto("cidade");
    d.COD_MUNICIPIO_COMPLETO = l.texto("codnfe");
    d.FONE_COMPLETO = l.texto("Telefone");
    d.EMAIL_COMPLETO = l.texto("Email");
    d.INSC_ESTADUAL_COMPLETO = l.texto("InscEst");

    d.CNPJ_SEPARADO_CONTABIL_COMPLETO = platform::CNPJAlfanumerico(c.texto("cont_cnpj"));
    d.RAZAO_SOCIAL_CONTABIL_COMPLETO = c.texto("Cont_nome");
    d.CNPJ_CONTABIL_COMPLETO = platform::OnlyNumber(c.texto("Cont_CPF"));
    d.CRC_CONTABIL_COMPLETO = c.texto("Cont_CRC");
    d.EMAIL_CONTABIL_COMPLETO = c.texto("cont_email");
    d.ENDERECO_CONTABIL_COMPLETO = c.texto("cont_endereco");
    d.BAIRRO_CONTABIL_COMPLETO = c.texto("bairro");
    d.CEP_CONTABIL_COMPLETO = c.texto("Cont_cep");
    d.NUMERO_CONTABIL_COMPLETO = c.texto("cont_numero");
    d.FONE_CONTABIL_COMPLETO = c.texto("cont_fone");
    d.CIDADE_CONTABIL_COMPLETO = c.texto("cidade");
    d.UF_CONTABIL_COMPLETO = c.texto("cont_UF");
    d.COD_MUNICIPIO_CONTABIL_COMPLETO = c.texto("codnfe");

    if (!lojaQuorix) {
        QSqlQuery empresa = abreEmpresa(codLoja);
        leConfiguracao(empresa, d);
        return d;
    }
    // The store's row (its settings) and the rows of its LOJAQUORIX (which
    // AtualizadadosEmpresa compares with what it would write) in one read,
    // each row saying which it is.
    QSqlQuery empresa = conecta.OpenQuery(
        QStringLiteral("SELECT sped_empresa.*, CASE WHEN CodLoja =:COD_LOJA THEN 1 ELSE 0 END, CASE WHEN LOJAQUORIX "
                       "= :LOJAQUORIX THEN 1 ELSE 0 END FROM sped_empresa where CodLoja =:COD_LOJA OR LOJAQUORIX = "
                       ":LOJAQUORIX"),
        {{QStringLiteral("COD_LOJA"), codLoja}, {QStringLiteral("LOJAQUORIX"), *lojaQuorix}});
    TLinha e;
    TEmpresaLida lida{codLoja, *lojaQuorix, {}, {}};
    const QSqlRecord campos = empresa.record();
    const int colunasDaTabela = campos.count() - 2; // sped_empresa.*, then the two flags
    QList<int> daTabela;
    for (int i = 0; i < colunasDaTabela; ++i)
        daTabela << i;
    QList<int> gravadas;
    bool completas = true;
    for (const QString& c : colunasGravadasDaEmpresa()) {
        const int i = campos.indexOf(c);
        completas = completas && i >= 0 && i < colunasDaTabela;
        gravadas << i;
    }
    if (completas)
        lida.Fixas = colunasDeTamanhoFixo(empresa, campos, gravadas);
    while (empresa.next()) {
        if (empresa.value(campos.count() - 2).toInt() == 1)
            e = TLinha(empresa, campos, daTabela);
        if (completas && empresa.value(campos.count() - 1).toInt() == 1) {
            QVariantList valores;
            for (const int i : std::as_const(gravadas))
                valores << empresa.value(i);
            lida.Linhas << valores;
        }
    }
    leConfiguracaoDaLinha(e, d);
    // A table without one of the columns is left to the comparison's own
    // read, which the engine refuses naming the column.
    if (completas)
        m_empresaLida = std::move(lida);
    return d;
}

void TDM::AtualizadadosEmpresa() {
    using platform::Trim;
    // The rows the store's load read, when it read them for this store.
    std::optional<TEmpresaLida> lida = std::exchange(m_empresaLida, std::nullopt);
    if (lida && (lida->CodLoja != COD_LOJA || lida->LojaQuorix != LOJAQUORIX ||
                 lida->LojaQuorix.isNull() != LOJAQUORIX.isNull()))
        lida.reset();
    QVariant codMunContabil(QMetaType::fromType<int>()); // an empty text stores no value
    if (!COD_MUNICIPIO_CONTABIL_COMPLETO.isEmpty()) {
        bool ok = false;
        const int n = Trim(COD_MUNICIPIO_CONTABIL_COMPLETO).toInt(&ok);
        if (!ok)
            throw platform::EConvertError(
                QStringLiteral("'%1' não é um valor inteiro válido").arg(COD_MUNICIPIO_CONTABIL_COMPLETO));
        codMunContabil = n;
    }

    // The company and accountant columns (the ones the company window shows
    // and never writes); the settings columns are the company register's and
    // stay as they are.
    const QHash<QString, QVariant> daRetaguarda = {
        {QStringLiteral("NOMERAZAOSOCIAL"), Trim(NOME_RAZAO_SOCIAL_COMPLETO)},
        {QStringLiteral("NOMEFANTASIA"), Trim(NOME_FANTASIA_COMPLENTO)},
        {QStringLiteral("ENDERECO"), Trim(ENDERECO_COMPLETO)},
        {QStringLiteral("BAIRRO"), Trim(BAIRRO_COMPLETO)},
        {QStringLiteral("CEP"), Trim(CEP_COMPLETO)},
        {QStringLiteral("NUMERO"), Trim(NUMERO_COMPLETO)},
        {QStringLiteral("CIDADE"), Trim(CIDADE_COMPLETO)},
        {QStringLiteral("UF"), Trim(UF_COMPLETO)},
        {QStringLiteral("CNPJ"), Trim(CNPJ_COMPLETO)},
        {QStringLiteral("INSCESTADUAL"), Trim(INSC_ESTADUAL_COMPLETO)},
        {QStringLiteral("FONELOJA"), Trim(FONE_COMPLETO)},
        {QStringLiteral("CODMUNICIPIO"), COD_MUNICIPIO_COMPLETO},
        {QStringLiteral("RAZAOSOCIALCONTABIL"), Trim(RAZAO_SOCIAL_CONTABIL_COMPLETO)},
        {QStringLiteral("CPF_CNPJ_CONTABIL"), Trim(CNPJ_CONTABIL_COMPLETO)},
        {QStringLiteral("CNPJ_CONTABIL"), Trim(CNPJ_SEPARADO_CONTABIL_COMPLETO)},
        {QStringLiteral("CRC_CONTABIL"), Trim(CRC_CONTABIL_COMPLETO)},
        {QStringLiteral("EMAIL_CONTABIL"), Trim(EMAIL_CONTABIL_COMPLETO)},
        {QStringLiteral("ENDERECO_CONTABIL"), Trim(ENDERECO_CONTABIL_COMPLETO)},
        {QStringLiteral("BAIRRO_CONTABIL"), Trim(BAIRRO_CONTABIL_COMPLETO)},
        {QStringLiteral("CEP_CONTABIL"), Trim(CEP_CONTABIL_COMPLETO)},
        {QStringLiteral("NUMERO_CONTABIL"), Trim(NUMERO_CONTABIL_COMPLETO)},
        {QStringLiteral("FONE_CONTABIL"), Trim(FONE_CONTABIL_COMPLETO)},
        {QStringLiteral("CIDADE_CONTABIL"), Trim(CIDADE_CONTABIL_COMPLETO)},
        {QStringLiteral("UF_CONTABIL"), Trim(UF_CONTABIL_COMPLETO)},
        {QStringLiteral("CODMUNICIPIO_CONTABIL"), codMunContabil},
    };
    const QStringList colunas = colunasGravadasDaEmpresa();
    QVariantList valores = {COD_LOJA, LOJAQUORIX};
    Q_ASSERT(daRetaguarda.size() == registers::ColunasDaRetaguarda().size());
    for (const QString& c : registers::ColunasDaRetaguarda())
        valores << daRetaguarda.value(c);

    // The rows of the store as they are: when each holds what would be
    // written, nothing is written.
    bool existente = false;
    bool igual = true;
    const auto compara = [&](const QVariantList& linha, const QList<bool>& fixas) {
        existente = true;
        for (int i = 0; igual && i < valores.size(); ++i)
            igual = guardaOValor(linha.at(i), valores.at(i), fixas.value(i));
    };
    if (lida) {
        for (const QVariantList& linha : std::as_const(lida->Linhas))
            compara(linha, lida->Fixas);
    } else {
        QSqlQuery atual = conecta.OpenQuery(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                                                QStringLiteral(" FROM sped_empresa WHERE LOJAQUORIX = :LOJAQUORIX"),
                                            {{QStringLiteral("LOJAQUORIX"), LOJAQUORIX}});
        QList<int> todas;
        for (int i = 0; i < colunas.size(); ++i)
            todas << i;
        const QList<bool> fixas = colunasDeTamanhoFixo(atual, atual.record(), todas);
        while (atual.next()) {
            QVariantList linha;
            for (const int i : std::as_const(todas))
                linha << atual.value(i);
            compara(linha, fixas);
        }
    }
    // The reading transaction (the store's load) ends before the write, which
    // runs in a transaction of its own.
    conecta.Commit();
    if (existente && igual) {
        avisaContador();
        return;
    }

    QString sql;
    QVariantList binds = valores;
    if (existente) {
        QStringList sets;
        for (const QString& c : colunas)
            sets << c + QStringLiteral(" = :") + c;
        sql = QStringLiteral("UPDATE sped_empresa SET ") + sets.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE LOJAQUORIX = :CHAVE");
        binds << LOJAQUORIX;
    } else {
        QStringList params;
        for (const QString& c : colunas)
            params << QLatin1Char(':') + c;
        sql = QStringLiteral("INSERT INTO sped_empresa (") + colunas.join(QStringLiteral(", ")) +
              QStringLiteral(") VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    conecta.ExecSQL(sql, binds);
    conecta.Commit();
    avisaContador();
}

void TDM::avisaContador() const {
    if (platform::Trim(RAZAO_SOCIAL_CONTABIL_COMPLETO).isEmpty())
        platform::ShowMessage(
            QStringLiteral("Atenção...você precisa informar os dados do contador no Quorix Retaguarda"));
}

void TDM::AtualizarCidades(nfse::TNFSeX& ANFSeX) {
    ANFSeX.LerCidades();
}

void TDM::ConfiguraNFSe(nfse::TNFSeX& ANFSeX) {
    sPROVEDOR = nfse::ConfiguraNFSe(ANFSeX, AjustesNFSe);
}

} // namespace app
