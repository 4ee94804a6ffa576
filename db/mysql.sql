-- Tables for a MySQL/MariaDB database (utf8mb4).
-- Statements end with ";" at the end of a line; "--" starts a comment line.

-- Back-office tables (the system only reads them)
CREATE TABLE bairro (
  codbai INTEGER NOT NULL PRIMARY KEY,
  bairro VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE cidade (
  codcid INTEGER NOT NULL PRIMARY KEY,
  cidade VARCHAR(100),
  codnfe VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE loja (
  CdLoja VARCHAR(10) NOT NULL PRIMARY KEY,
  Razao VARCHAR(150),
  Fantasia VARCHAR(150),
  CGC VARCHAR(20),
  InscEst VARCHAR(20),
  Endereco VARCHAR(150),
  Numero VARCHAR(10),
  CEP VARCHAR(9),
  Estado VARCHAR(2),
  Telefone VARCHAR(30),
  Email VARCHAR(150),
  STATUS CHAR(1),
  codbai INTEGER,
  codcid INTEGER,
  Cont_nome VARCHAR(150),
  cont_cnpj VARCHAR(20),
  Cont_CPF VARCHAR(20),
  Cont_CRC VARCHAR(30),
  cont_email VARCHAR(150),
  cont_endereco VARCHAR(150),
  cont_numero VARCHAR(10),
  Cont_cep VARCHAR(10),
  cont_fone VARCHAR(30),
  cont_UF VARCHAR(2),
  cont_codbai INTEGER,
  cont_codcid INTEGER
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE unidade (
  cdund VARCHAR(10) NOT NULL PRIMARY KEY,
  descrund VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE mercad (
  cdmrc VARCHAR(20) NOT NULL PRIMARY KEY,
  descrmerc VARCHAR(120),
  custo NUMERIC(15,4),
  cdund VARCHAR(10),
  status CHAR(1),
  tipoproduto CHAR(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE movim (
  cdmovim INTEGER NOT NULL PRIMARY KEY,
  e_s CHAR(1)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE lancamovim (
  id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
  cdmovim INTEGER,
  cdmrc VARCHAR(20),
  quantidade NUMERIC(15,4),
  lojaorg VARCHAR(10),
  DtMvMrc DATE
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The system's own tables
CREATE TABLE sped_empresa (
  CODLOJA INTEGER NOT NULL PRIMARY KEY,
  LOJAQUORIX VARCHAR(3),
  NOMERAZAOSOCIAL VARCHAR(300),
  NOMEFANTASIA VARCHAR(300),
  ENDERECO VARCHAR(300),
  BAIRRO VARCHAR(255),
  CEP VARCHAR(9),
  NUMERO VARCHAR(10),
  CIDADE VARCHAR(100),
  UF CHAR(2),
  FONELOJA VARCHAR(150),
  EMAIL VARCHAR(300),
  CNPJ VARCHAR(20),
  INSCESTADUAL VARCHAR(20),
  TRIBUTACAO SMALLINT,
  CNAE VARCHAR(100),
  CODMUNICIPIO VARCHAR(100),
  ALIQUOTAINTERNA NUMERIC(18,2),
  RAZAOSOCIALCONTABIL VARCHAR(255),
  CPF_CNPJ_CONTABIL VARCHAR(50),
  CRC_CONTABIL VARCHAR(255),
  EMAIL_CONTABIL VARCHAR(300),
  ENDERECO_CONTABIL VARCHAR(255),
  BAIRRO_CONTABIL VARCHAR(255),
  CEP_CONTABIL VARCHAR(50),
  NUMERO_CONTABIL VARCHAR(50),
  FONE_CONTABIL VARCHAR(50),
  CIDADE_CONTABIL VARCHAR(200),
  UF_CONTABIL CHAR(2),
  CODMUNICIPIO_CONTABIL INTEGER,
  CNPJ_CONTABIL VARCHAR(50),
  TIPOCONTA_CONTABIL SMALLINT,
  NOME_CONTA_CONTABIL VARCHAR(255),
  CODCONTA_CONTABIL VARCHAR(200),
  TIPOPERFIL_SPED SMALLINT,
  GERAR_REGISTRO_1601_SPED SMALLINT,
  REGIMETRIBUTARIOESPECIAL VARCHAR(255),
  TIPO_COMPETENCIA_EFD_CONTRIB SMALLINT,
  OBSERVACAO LONGTEXT,
  COD_NATUREZARECEITA_REG_M410 VARCHAR(255),
  COD_NATUREZARECEITA_REG_M810 VARCHAR(255),
  CODIGO_RECEITA_REGISTRO_M605 VARCHAR(255),
  CODIGO_RECEITA_REGISTRO_M205 VARCHAR(255),
  CODIGO_RECEITA_REGISTRO_E116 VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The XML text is kept in utf8mb4 so that every character of a document
-- comes back as it was stored.
CREATE TABLE sped_nfe_nfce_nfse_importada (
  ID INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Origem VARCHAR(255),
  Modelo VARCHAR(255),
  Numero VARCHAR(255),
  Data_Emissao DATETIME,
  Valor DOUBLE,
  Situacao VARCHAR(255),
  XML LONGTEXT CHARACTER SET utf8mb4 COLLATE utf8mb4_bin,
  CNPJ_CPF VARCHAR(30),
  Razao_Social VARCHAR(255),
  Loja INTEGER,
  Documento VARCHAR(28),
  Referencias VARCHAR(1000) CHARACTER SET ascii
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE INDEX sped_nfe_importada_loja_data ON sped_nfe_nfce_nfse_importada (Loja, Data_Emissao);

CREATE INDEX sped_nfe_importada_numero ON sped_nfe_nfce_nfse_importada (Numero, CNPJ_CPF);

-- Documento: characters 7 to 34 of the access key in the stored XML (the
-- emitter, model, series and number, which the authority gives one key
-- only), empty for a row without such a key.
CREATE INDEX sped_nfe_importada_documento ON sped_nfe_nfce_nfse_importada (Documento);

-- Referencias: the access keys of the NF-e that the stored NF-e references
-- (NFref/refNFe), joined by single spaces, empty when it references none (an
-- NFS-e); NULL for a row stored by an earlier version, which the next import
-- fills from its XML.
CREATE INDEX sped_nfe_importada_referencias ON sped_nfe_nfce_nfse_importada (Referencias);

-- The version of the system's own tables (one row): a database made by an
-- earlier version has none, or an older one, and the first choice of a store
-- in it (or its first import) brings it to the program's, once, one station
-- at a time.
CREATE TABLE sped_versao_esquema (
  ID INTEGER NOT NULL PRIMARY KEY,
  Versao INTEGER NOT NULL
) ENGINE=InnoDB;

INSERT INTO sped_versao_esquema (ID, Versao) VALUES (1, 3);

CREATE TABLE sped_instituicao_financeira (
  ID INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
  CNPJ VARCHAR(255),
  Nome VARCHAR(255),
  Situacao VARCHAR(255),
  Tipo VARCHAR(255),
  CodMunicipio INTEGER,
  Endereco VARCHAR(555),
  Bairro VARCHAR(255),
  Numero VARCHAR(255),
  Cidade VARCHAR(255),
  UF VARCHAR(255)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- A launch carries its amount in one of the three value columns; the other
-- two read 0, so their sum is the launch's amount.
CREATE TABLE sped_lancamentos (
  IdLancamento INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Lancamentos_data DATE,
  Lanc_Nome_Instituicao_Financ VARCHAR(255),
  Lanc_CNPJ_Instituicao_Financ VARCHAR(255),
  Lancamentos_Valor_ICMS NUMERIC(15,2) DEFAULT 0,
  Lancamentos_Valor_ISS NUMERIC(15,2) DEFAULT 0,
  Lancamentos_Valor_OUTROS NUMERIC(15,2) DEFAULT 0,
  CodLoja_Lanc INTEGER
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sped_cst_conversao (
  ID INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
  CST_IPI_SAIDA CHAR(2),
  CST_IPI_ENTRADA CHAR(2),
  CST_PIS_SAIDA CHAR(2),
  CST_PIS_ENTRADA CHAR(2),
  CST_COFINS_SAIDA CHAR(2),
  CST_COFINS_ENTRADA CHAR(2)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sped_cfopconversao (
  ID INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
  CfopSaida VARCHAR(10),
  CfopEntrada VARCHAR(10),
  CST_ICMS VARCHAR(3)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sped_unidade (
  ID INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
  TipoMedida VARCHAR(10),
  DescricaoMedida VARCHAR(100)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE sped_inventariofiscal (
  ID INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Datainventario DATE,
  CodProduto VARCHAR(60),
  Descricao VARCHAR(255),
  Valorcusto NUMERIC(15,4),
  Proestoque DOUBLE,
  CodLoja_Inventario INTEGER,
  UNIDADE VARCHAR(10)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE INDEX sped_inventario_loja_data ON sped_inventariofiscal (CodLoja_Inventario, Datainventario);

-- What a generation leaves to the next month, per store (CodLoja), month
-- (Periodo, AAAAMM) and file: the balance of a register's field (Registro,
-- Campo: E110 VL_SLD_CREDOR_TRANSPORTAR; E210 VL_SLD_CRED_ST_TRANSPORTAR and
-- E310 VL_SLD_CRED_TRANSPORTAR_DIFAL, VL_SLD_CRED_TRANSPORTAR_FCP per UF;
-- 1100 and 1500 SLD_CRED_FIM per month of origin and credit code, with the
-- credit apurado in that month in ValorApurado). Informado 1: entered by the
-- user, which a generation never overwrites. Empty texts and 0 where a key
-- column does not apply.
CREATE TABLE sped_saldos (
  ID INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY,
  CodLoja INTEGER NOT NULL,
  Periodo INTEGER NOT NULL,
  Registro VARCHAR(4) NOT NULL,
  Campo VARCHAR(40) NOT NULL,
  UF VARCHAR(2) DEFAULT '' NOT NULL,
  PeriodoOrigem INTEGER DEFAULT 0 NOT NULL,
  CodCredito VARCHAR(3) DEFAULT '' NOT NULL,
  ValorApurado NUMERIC(15,2) DEFAULT 0 NOT NULL,
  Saldo NUMERIC(15,2) DEFAULT 0 NOT NULL,
  Informado SMALLINT DEFAULT 0 NOT NULL
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE UNIQUE INDEX sped_saldos_chave ON sped_saldos (CodLoja, Periodo, Registro, Campo, UF, PeriodoOrigem, CodCredito);
