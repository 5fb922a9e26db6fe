-- The sample company and the reference data that its documents need.

INSERT INTO EMPRES (Cod_empres, Des_empres, Ruc_empres, EmprCertif, EmprEMailC, EmprWeb)
VALUES (0, 'ALMACÉN DEL PUERTO S.A.', '211234560019', 'empresa', '211234560019@example.test', '127.0.0.1');

INSERT INTO SUCU (SucuCod, SucuCnfTMO, SucuNom, SucuDir, SucuTel, SucuFProPa, SucuDGIPat, SucuCDGI)
VALUES (1, 'N', 'CASA CENTRAL', 'PÉREZ CASTELLANO 1400', '2900 0000', '.', '.', 1);

INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaDefSuc) VALUES (666, 'CORREO', 1), (667, 'DEMONIO', 1);

INSERT INTO VDTIPO (VDTiTip, VDocuDGI) VALUES
    ('FCTKE', 101), ('NCTKE', 102), ('DCTKE', 103),
    ('FCFAE', 111), ('NCFAE', 112), ('DCFAE', 113),
    ('FCEXE', 121), ('NCEXE', 122), ('DCEXE', 123), ('REMIX', 124),
    ('FCTAE', 131), ('NCTAE', 132), ('DCTAE', 133),
    ('FCAJE', 141), ('NCAJE', 142), ('DCAJE', 143),
    ('REMIE', 181), ('ERESE', 182),
    ('FCTKC', 201), ('FCFAC', 211), ('FCEXC', 221), ('REMIY', 224),
    ('FCTAC', 231), ('FCAJC', 241), ('REMIC', 281), ('ERESC', 282);

INSERT INTO CAETIPO (VDTiTip, CAETDFch, CAETHFch, CAETSerie, CAETInicio, CAETFinal, CAETNro)
SELECT VDTiTip, '2020-01-01', '2049-12-31', series.letters, 1, 9999999, 90200000000 + VDocuDGI
FROM VDTIPO CROSS JOIN (SELECT ' A' AS letters UNION ALL SELECT 'A ') AS series;

INSERT INTO MONEDA (Cod_moneda) VALUES (1), (2);

INSERT INTO COTIZA (Cod_moneda, Fecha_coti, MoneIndice) VALUES (97, '2020-01-01', 6.25);

INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (1, 'BASICO'), (2, 'MINIMO'), (3, 'EXENTO');

INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor)
VALUES (1, '2007-07-01', 22), (2, '2007-07-01', 10), (3, '2007-07-01', 0);
