;; The demo project's budget lists, walked as the add-in's list code walks them:
;; each variable holds one list of records (index key count handle kind).
(vxGeraListasOrcamento)

;; (key count kind) of every record, sorted by key.
(defun resumo (registros)
  (ordena_lista_descrit
    (mapcar '(lambda (r) (list (nth 1 r) (nth 2 r) (nth 4 r))) registros)))

(defun sem-handle (registros / faltam)
  (setq faltam 0)
  (foreach r registros
    (if (= (nth 3 r) "") (setq faltam (1+ faltam))))
  faltam)

(prin1 (resumo (car LSTINSERIDOS))) (terpri)
(prin1 (resumo (car LSTNAOINSERIDOS))) (terpri)
(prin1 PBLULTIMOINDICE) (terpri)
(prin1 (sem-handle (car LSTINSERIDOS)))
