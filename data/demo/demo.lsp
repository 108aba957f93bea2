;; Project settings of the demo project, as the add-in's own Lisp code would
;; set them before the rule check, and the two add-in functions the module calls.

;; Severity of each consistency rule: "ERRO" files its findings as errors,
;; "IGNORAR" switches it off, anything else files them as warnings.
(setq PBLSTRREGRASEMRELACAO "ERRO")
(setq PBLSTRREGRABRNSEMATTNUM "ERRO")
(setq PBLSTRREGRABRNSEMATTREGUA "ERRO")
(setq PBLSTRREGRABRNNUMVAZIO "AVISO")
(setq PBLSTRREGRABRNNUMDUPLI "ERRO")
(setq PBLSTRREGRACOMPRELDUPLI "ERRO")
(setq PBLSTROVERLAP "AVISO")
(setq PBLDBWIRENOTFOUND "ERRO")
(setq PBLDBCABLENOTFOUND "ERRO")
(setq PBLCONFREGRACOMPEXISTBD "ERRO")
(setq PBLSTRREGRAFABRIDIFF "AVISO")
(setq PBLCONFREGRAACESSEXISTBD "AVISO")
(setq PBLCONFREGRANIMPFIOLST "AVISO")
(setq PBLCONEXAOMANUALFIO "AVISO")
(setq PBLCONFREGRANIMPCABOLST "AVISO")

;; The manufacturer type the project buys from (TIPO of the user tables).
(setq PBLSTRTPFABRICA "A")

;; Connections of a manually connected wire: with mode "T" as they were stored,
;; otherwise as the drawing gives them now. Each connection is a text followed
;; by the three coordinates of its point.
(defun getConexoesFio (nome modo)
  (cond
    ((= nome "CON_1")
     (if (= modo "T")
       (list "X1:1" 40.0 200.0 0.0 "K1:A1" 100.0 200.0 0.0)
       (list "K1:A1" 100.0 200.0 0.0 "X1:1" 40.0 200.0 0.0)))
    ((= nome "CON_2")
     (if (= modo "T")
       (list "X1:2" 100.0 200.0 0.0 "K5:A1" 280.0 200.0 0.0)
       (list "X1:2" 100.0 200.0 0.0 "K5:A2" 280.0 214.0 0.0)))
    (T nil)))

;; Called after the module has made a page current: remember which one.
(defun setaPaginaCorrente ()
  (setq PBLPAGINACORRENTE (getvar "CLAYER"))
  (princ))

;; Called by AlteraIdioma once the host has taken the new interface language:
;; the add-in reloads its menus in it. The demo has no menus of its own.
(defun CarregarIdiomaInterface ()
  (princ "\nInterface language changed: the next start speaks it.")
  (princ))
